// Reference-counted base of every kit object (views, bitmaps, fonts, contexts).
// A new object holds one reference; forget() deletes it when the last one goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace VSTGUI {

enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

// Message sent to dependents when a control reports a new value.
extern const char* const kMessageValueChanged;

class CBaseObject {
public:
    CBaseObject() = default;
    // A copy is a new object: it starts with its own single reference.
    CBaseObject(const CBaseObject&) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    virtual void remember() { nbReference.fetch_add(1, std::memory_order_relaxed); }
    virtual void forget();
    int32_t getNbReference() const { return nbReference.load(std::memory_order_relaxed); }

    // True for this class's name and the names of all its base classes.
    virtual bool isTypeOf(const char* s) const { return std::strcmp(s, "CBaseObject") == 0; }
    virtual CBaseObject* newCopy() const { return nullptr; }
    virtual CMessageResult notify(CBaseObject* /*sender*/, const char* /*message*/) {
        return kMessageUnknown;
    }

private:
    std::atomic<int32_t> nbReference{1};
};

// Keeps an object alive for a scope, e.g. while a view's own handler may remove and release it.
class CBaseObjectGuard {
public:
    explicit CBaseObjectGuard(CBaseObject* o) : obj(o) {
        if (obj) obj->remember();
    }
    ~CBaseObjectGuard() {
        if (obj) obj->forget();
    }
    CBaseObjectGuard(const CBaseObjectGuard&) = delete;
    CBaseObjectGuard& operator=(const CBaseObjectGuard&) = delete;

private:
    CBaseObject* obj;
};

} // namespace VSTGUI

// isTypeOf and newCopy for a kit class: the name test walks up to the parent class.
#define VSTGUI_TYPE_METHODS(name, parent)                                                                    \
    bool isTypeOf(const char* s) const override {                                                            \
        return std::strcmp(s, #name) == 0 || parent::isTypeOf(s);                                            \
    }

#define CLASS_METHODS(name, parent)                                                                          \
    VSTGUI_TYPE_METHODS(name, parent)                                                                        \
    VSTGUI::CBaseObject* newCopy() const override {                                                          \
        return new name(*this);                                                                              \
    }

#define CLASS_METHODS_NOCOPY(name, parent)                                                                   \
    VSTGUI_TYPE_METHODS(name, parent)                                                                        \
    VSTGUI::CBaseObject* newCopy() const override {                                                          \
        return nullptr;                                                                                      \
    }
