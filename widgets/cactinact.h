// CActInact: the interface of a widget that switches between an active and an inactive look. Nothing
// deletes a widget through this interface; its destructor is therefore protected.
#pragma once

#include <cstdint>

class CActInact
{
public:
    CActInact() : link(0), reserved(0) {}

    virtual void setActive(bool active) = 0;
    virtual void setLink(intptr_t value) { link = value; }

    intptr_t link;
    intptr_t reserved;

protected:
    ~CActInact() = default;
    CActInact(const CActInact&) = default;
    CActInact& operator=(const CActInact&) = default;
};
