/*
 * Builds an ordered list of reverb elements from numeric codes and flattens it into records.
 * Elements go in one at a time up to kMaxElements and belong to the list, which deletes them. A
 * sub-line can be attached to an allpass, and compile later walks the list in order and descends
 * into such sub-lines. The process line adds input taps, collectors, factors and filters, ties the
 * taps and collectors to its own fields, and owns the sub-lines it hands out.
 */
#include "engine/reverb_line.h"

#include "engine/one_pole_filter.h"
#include "engine/reverb_elements.h"

namespace {

// Ring capacity of a delay in seconds.
float capacitySeconds(const CDelay& delay) {
    // A ring of 4410 samples at 44100 Hz holds 0.1 s; without a sample rate the result is 0
    // instead of a division by zero.
    return delay.sampleRate > 0.0f ? static_cast<float>(delay.ringLength()) / delay.sampleRate : 0.0f;
}

} // namespace

CApCore::CApCore() : elements(), count(0), sampleRate(0.0f) {
    type = kApCore;
}

CApCore::~CApCore() {
    clearElements();
}

void CApCore::clearElements() {
    for (int64_t i = 0; i < count; ++i) {
        delete elements[i];
        elements[i] = nullptr;
    }
    count = 0;
    // The records hold pointers to the elements just deleted, so they must go as well.
    description.clear();
}

// Takes ownership in both outcomes: a full list deletes the element, so the caller must not use it
// after false.
bool CApCore::append(IApCore* element) {
    if (count >= kMaxElements) {
        delete element;
        return false;
    }
    elements[count++] = element;
    return true;
}

bool CApCore::addSubElement(int64_t code, float time, float gain) {
    if (count >= kMaxElements) return false;
    IApCore* element = nullptr;
    switch (code) {
    case kApDelay:
        element = new CDelay;
        break;
    case kApAllpass:
        element = new CAllpass;
        break;
    case kApMultiTap:
        element = new CMultiTapDelay;
        break;
    default:
        return false;
    }
    element->setSampleRate(sampleRate);
    // A time that is not above zero is not passed on, and the element keeps the one it has.
    if (time > 0.0f) element->setTime(time);
    element->setGain(gain);
    return append(element);
}

void CApCore::attach(IApCore* subLine, int64_t index) {
    // The type tag is what makes the cast below valid; a bad index or another kind of element is
    // ignored.
    if (index < 0 || index >= count || elements[index]->getType() != kApAllpass) return;
    static_cast<CAllpass*>(elements[index])->attach(subLine);
}

// The records copy values such as gain and time, so a later change to an element shows in them
// only after another compile.
void CApCore::compile() {
    description.clear();
    for (int64_t i = 0; i < count; ++i) describe(elements[i], 0);
}

void CApCore::describe(IApCore* element, int64_t depth) {
    Record record{element->getType(), element, depth, 0.0f, 1.0f, nullptr, 0.0f, 0.0f};
    switch (record.kind) {
    case kApAllpass: {
        auto* allpass = static_cast<CAllpass*>(element);
        record.param1 = allpass->g;
        if (allpass->hasOwnDelay()) {
            record.ownDelay = &allpass->ownDelay;
            record.delayParam1 = allpass->ownDelay.time;
            record.delayParam2 = capacitySeconds(allpass->ownDelay);
        } else if (allpass->inner->getType() == kApCore) {
            // The network inside the allpass is listed before the allpass itself.
            auto* sub = static_cast<CApCore*>(allpass->inner);
            for (int64_t i = 0; i < sub->count; ++i) describe(sub->elements[i], depth + 1);
        }
        break;
    }
    case kApDelay: {
        auto* delay = static_cast<CDelay*>(element);
        record.param1 = delay->time;
        record.param2 = capacitySeconds(*delay);
        break;
    }
    case kApFactor:
        record.param1 = static_cast<CRevFactor*>(element)->factor;
        break;
    case kApInput:
        record.param1 = static_cast<CRevIn*>(element)->gain;
        break;
    case kApCollector:
        record.param1 = static_cast<COutputCollector*>(element)->gain;
        break;
    default:
        break;
    }
    // Pushed after the recursion: an allpass around a sub-line of two delays gives delay, delay,
    // allpass with depths 1, 1, 0.
    description.push_back(record);
}

CRevProcessLine::CRevProcessLine() : collected(0.0f), input(0.0f) {}

CRevProcessLine::~CRevProcessLine() {
    // The base destructor calls clearElements again, which then finds count at 0 and deletes
    // nothing twice.
    clear();
}

void CRevProcessLine::clear() {
    // Sub-lines go first: their elements never point into the line's own ones.
    for (CApCore* sub : subLines) delete sub;
    subLines.clear();
    clearElements();
    collected = 0.0f;
    input = 0.0f;
}

int64_t CRevProcessLine::addElement(int64_t code, float time, float gain, float level, float cutoff) {
    // With room assured here, the append calls below cannot fail and their results need no check.
    if (count >= kMaxElements) return -1;
    switch (code) {
    case kApDelay:
    case kApAllpass:
    case kApMultiTap:
        if (!addSubElement(code, time, gain)) return -1;
        break;
    case kApFactor: {
        auto* factor = new CRevFactor;
        factor->factor = level;
        append(factor);
        break;
    }
    case kApInput: {
        auto* tap = new CRevIn;
        // The tap keeps the address of this line's own field, so it must not outlive the line.
        tap->source = &input;
        tap->gain = level;
        append(tap);
        break;
    }
    case kApCollector: {
        auto* collector = new COutputCollector;
        collector->setTarget(&collected);
        collector->gain = level;
        append(collector);
        break;
    }
    case kApOnePole: {
        auto* filter = new COnePoleFilter;
        filter->mode = 0;
        filter->setSampleRate(sampleRate);
        filter->setCutoff(cutoff);
        append(filter);
        break;
    }
    default:
        return -1;
    }
    return count - 1;
}

// The line keeps ownership: the caller may fill and attach the sub-line but must not delete it,
// and clear ends its life.
CApCore* CRevProcessLine::newSubLine() {
    auto* sub = new CApCore;
    sub->setSampleRate(sampleRate);
    subLines.push_back(sub);
    return sub;
}
