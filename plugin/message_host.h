#pragma once

// A receiver of engine notices; the plug-in implements it with an empty body.
class IMessageHost {
public:
    virtual ~IMessageHost() {}
    virtual void onMessage(int index, float value) = 0;
};
