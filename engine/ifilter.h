#pragma once

// A filter that can be run sample by sample and tuned by a cutoff frequency.
class IFilter {
public:
    virtual float process(float x) = 0;
    virtual void setCutoff(float hz) = 0;

protected:
    ~IFilter() {}
};
