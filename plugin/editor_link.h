#pragma once

#include <cstdint>

// The receiving end of the parameter path on the editor's side: every parameter change and every
// message for the editor ends here. The editor registers itself; without one nothing is sent.
// Called on whichever thread changed the parameter, the audio thread included.
class IEditorParameters {
public:
    virtual void setParameter(int32_t index, float value) = 0;

protected:
    ~IEditorParameters() {}
};
