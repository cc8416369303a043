#include "engine/ap_core.h"

#include "engine/allpass.h"
#include "engine/delay.h"
#include "engine/multi_tap_delay.h"
#include "engine/one_pole_filter.h"
#include "engine/output_collector.h"
#include "engine/rev_factor.h"
#include "engine/rev_in.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

// Ring capacity of a delay in seconds.
float capacitySeconds(const CDelay& delay) {
    return delay.sampleRate > 0.0f ? static_cast<float>(delay.ringLength()) / delay.sampleRate : 0.0f;
}

} // namespace

CApCore::CApCore()
    : elements(), count(0), sampleRate(0.0f), blockSteps(), firstDelay(-1), lastDelay(-1), collectorInputs(),
      collectorSources(), delayOutputs() {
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
    description.clear();
}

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
    if (time > 0.0f) element->setTime(time);
    element->setGain(gain);
    return append(element);
}

void CApCore::attach(IApCore* subLine, int64_t index) {
    if (index < 0 || index >= count || elements[index]->getType() != kApAllpass) return;
    static_cast<CAllpass*>(elements[index])->attach(subLine);
}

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
    description.push_back(record);
}

namespace {

bool ringIsSilent(const CDelay& delay) {
    return isAllZero(delay.ring, delay.ringLength());
}

} // namespace

bool CApCore::isSilent() const {
    for (int64_t i = 0; i < count; ++i) {
        const IApCore* element = elements[i];
        switch (const_cast<IApCore*>(element)->getType()) {
        case kApDelay: // a plain or a multi-tap delay: both keep their samples in the one ring
            if (!ringIsSilent(*static_cast<const CDelay*>(element))) return false;
            break;
        case kApAllpass: {
            const auto* allpass = static_cast<const CAllpass*>(element);
            if (allpass->d != 0.0f) return false;
            if (allpass->hasOwnDelay()) {
                if (!ringIsSilent(allpass->ownDelay)) return false;
            } else if (typeid(*allpass->inner) == typeid(CApCore)) {
                if (!static_cast<const CApCore*>(allpass->inner)->isSilent()) return false;
            } else {
                return false;
            }
            break;
        }
        case kApFactor:
        case kApInput:
        case kApCollector:
            break; // nothing held from one sample to the next
        case kApOnePole:
            if (static_cast<const COnePoleFilter*>(element)->getState() != 0.0f) return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

void CApCore::clearState() {
    // The same states that isSilent looks at, set to zero.
    auto silence = [](CDelay& delay) {
        if (delay.ring) std::fill(delay.ring, delay.ring + delay.ringLength(), 0.0f);
    };
    for (int64_t i = 0; i < count; ++i) {
        IApCore* element = elements[i];
        switch (element->getType()) {
        case kApDelay:
            silence(*static_cast<CDelay*>(element));
            break;
        case kApAllpass: {
            auto* allpass = static_cast<CAllpass*>(element);
            allpass->d = 0.0f;
            if (allpass->hasOwnDelay())
                silence(allpass->ownDelay);
            else if (typeid(*allpass->inner) == typeid(CApCore))
                static_cast<CApCore*>(allpass->inner)->clearState();
            break;
        }
        case kApOnePole:
            static_cast<COnePoleFilter*>(element)->reset();
            break;
        default:
            break;
        }
    }
}

int64_t CApCore::prepareBlocks(const float* collectorTarget) {
    firstDelay = lastDelay = -1;
    int64_t limit = kReverbMaxBlock;
    for (int64_t i = 0; i < count; ++i) {
        IApCore* element = elements[i];
        collectorInputs[i] = nullptr;
        switch (element->getType()) {
        case kApDelay: {
            if (typeid(*element) != typeid(CDelay)) return 0; // a multi-tap delay
            const int64_t length = static_cast<CDelay*>(element)->length();
            if (length < 1) return 0;
            limit = std::min(limit, length);
            blockSteps[i] = kStepDelay;
            if (firstDelay < 0) firstDelay = i;
            lastDelay = i;
            break;
        }
        case kApAllpass: {
            auto* allpass = static_cast<CAllpass*>(element);
            if (allpass->hasOwnDelay()) {
                limit = std::min(limit, allpass->ownDelay.length() + 1);
                blockSteps[i] = kStepAllpass;
                break;
            }
            // The loop through a sub-line passes its first delay, whose outputs for the block are then
            // known before the block's inputs.
            if (typeid(*allpass->inner) != typeid(CApCore)) return 0;
            auto* sub = static_cast<CApCore*>(allpass->inner);
            const int64_t subLimit = sub->prepareBlocks();
            if (subLimit < 1 || sub->firstDelay < 0) return 0;
            limit = std::min(limit, subLimit);
            blockSteps[i] = kStepNested;
            break;
        }
        case kApFactor:
            if (typeid(*element) != typeid(CRevFactor)) return 0;
            blockSteps[i] = kStepFactor;
            break;
        case kApCollector: {
            if (typeid(*element) != typeid(COutputCollector)) return 0;
            if (!collectorTarget || static_cast<COutputCollector*>(element)->getTarget() != collectorTarget)
                return 0;
            blockSteps[i] = kStepCollector;
            break;
        }
        default:
            return 0;
        }
    }
    int64_t delays = 0;
    for (int64_t i = 0; i < count; ++i)
        if (blockSteps[i] == kStepDelay) ++delays;
    delayStore.assign(static_cast<size_t>(delays * kReverbMaxBlock), 0.0f);
    int64_t slot = 0;
    for (int64_t i = 0; i < count; ++i)
        delayOutputs[i] = blockSteps[i] == kStepDelay ? delayStore.data() + kReverbMaxBlock * slot++ : nullptr;
    return limit;
}

void CApCore::processBlockRange(int64_t from, int64_t to, const float* in, float* out, int64_t n) {
    const float* y = runBlockRange(from, to, in, out, n);
    if (y != out) std::memcpy(out, y, sizeof(float) * static_cast<size_t>(n));
}

const float* CApCore::runBlockRange(int64_t from, int64_t to, const float* in, float* out, int64_t n) {
    // x is where the signal so far lies: in, out, the outputs of a delay in its ring or in the buffer
    // it keeps for them. Delays, collectors and the nested allpasses read it there and copy nothing
    // they need not.
    const float* x = in;
    for (int64_t i = from; i < to; ++i) {
        IApCore* element = elements[i];
        switch (blockSteps[i]) {
        case kStepDelay: {
            // Every output of the block is in the ring before the block's inputs go in; they are read
            // there, unless they wrap or the inputs would land on them.
            auto* delay = static_cast<CDelay*>(element);
            const float* lying = delay->outputsInPlace(n);
            if (lying && !delay->inputsMeetOutputs(n)) {
                delay->skipRead(n);
                delay->writeBlock(x, n);
                x = lying;
            } else {
                delay->readBlock(delayOutputs[i], n);
                delay->writeBlock(x, n);
                x = delayOutputs[i];
            }
            break;
        }
        case kStepAllpass:
            // After another allpass the input is that allpass's flushed output.
            static_cast<CAllpass*>(element)->processBlockOwnDelay(
                x, out, n, i > from && (blockSteps[i - 1] == kStepAllpass || blockSteps[i - 1] == kStepNested));
            x = out;
            break;
        case kStepNested: {
            // The sub-line's outputs for the block come from its first delay on; the allpass then
            // runs, and its inputs to the sub-line go through the elements before that delay.
            auto* allpass = static_cast<CAllpass*>(element);
            auto* sub = static_cast<CApCore*>(allpass->inner);
            auto* cut = static_cast<CDelay*>(sub->elements[sub->firstDelay]);
            // The allpass's delayed values: the held one, then the sub-line's outputs but the last.
            float delayed[kReverbMaxBlock + 1];
            float* inner = delayed + 1;
            const float* lying = cut->outputsInPlace(n);
            const float* subIn = lying ? lying : inner;
            if (lying) cut->skipRead(n);
            else cut->readBlock(inner, n);
            const float* subOut = sub->runBlockRange(sub->firstDelay + 1, sub->count, subIn, inner, n);
            if (subOut != inner) std::memcpy(inner, subOut, sizeof(float) * static_cast<size_t>(n));
            delayed[0] = allpass->d;
            // With nothing before the cut, the allpass's inputs to the sub-line go straight into it.
            float own[kReverbMaxBlock];
            float* straight = sub->firstDelay == 0 ? cut->inputsInPlace(n) : nullptr;
            float* w = straight ? straight : own;
            allpassKernel(x, delayed, w, out, n, allpass->g, allpass->oneMinusG2);
            allpass->d = flushDenormal(delayed[n]);
            if (straight) {
                cut->skipWrite(n);
            } else {
                cut->writeBlock(sub->runBlockRange(0, sub->firstDelay, w, w, n), n);
            }
            x = out;
            break;
        }
        case kStepFactor:
            scaleKernel(x, out, n, static_cast<CRevFactor*>(element)->factor);
            x = out;
            break;
        case kStepCollector: {
            // The input stays where it lies for the sum unless a later element of the range writes
            // over it.
            bool overwritten = false;
            if (x == out)
                for (int64_t k = i + 1; k < to && !overwritten; ++k)
                    overwritten = blockSteps[k] != kStepDelay && blockSteps[k] != kStepCollector;
            if (overwritten) {
                std::memcpy(collectorInputs[i], x, sizeof(float) * static_cast<size_t>(n));
                collectorSources[i] = collectorInputs[i];
            } else {
                collectorSources[i] = x;
            }
            break;
        }
        default:
            break;
        }
    }
    return x;
}
