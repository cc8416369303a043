/*
 * Builds a reverb chain from element codes and runs it in blocks although its input depends on its
 * own output. The last delay makes this possible: processTail turns the samples it already holds
 * into the line's outputs, the caller derives the inputs from them, and processHead feeds those
 * through the elements before the cut. prepareLineBlocks must run after the chain is built and
 * return a nonzero length before either is called.
 */
#include "engine/rev_process_line.h"

#include "engine/delay.h"
#include "engine/one_pole_filter.h"
#include "engine/output_collector.h"
#include "engine/rev_factor.h"
#include "engine/rev_in.h"

CRevProcessLine::CRevProcessLine() : collected(0.0f), input(0.0f) {}

CRevProcessLine::~CRevProcessLine() {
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
    // Checked before anything is allocated, so a full line creates no element that nobody would
    // own.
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
        // The tap keeps the address of this line's member, so process() has to store the sample
        // before the chain runs, and the line must stay at its address.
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
        filter->setHighpass(false);
        // The rate goes in before the cutoff, which is laid out for the rate in force.
        filter->setSampleRate(sampleRate);
        filter->setCutoff(cutoff);
        append(filter);
        break;
    }
    default:
        return -1;
    }
    // The new element is last: the seventh one added gets index 6.
    return count - 1;
}

CApCore* CRevProcessLine::newSubLine() {
    auto* sub = new CApCore;
    // The sub-line takes the rate as it is now, so the line's own rate has to be set before
    // building.
    sub->setSampleRate(sampleRate);
    subLines.push_back(sub);
    return sub;
}

int64_t CRevProcessLine::prepareLineBlocks() {
    const int64_t limit = prepareBlocks(&collected);
    if (limit < 1 || lastDelay < 0) return 0;
    int64_t collectors = 0;
    for (int64_t i = 0; i < count; ++i)
        if (blockSteps[i] == kStepCollector) ++collectors;
    // Sized once for all collectors before any address is taken, since a later growth could move
    // the storage. With three collectors the blocks start at 0, 1 and 2 times kReverbMaxBlock.
    collectorStore.assign(static_cast<size_t>(collectors * kReverbMaxBlock), 0.0f);
    int64_t slot = 0;
    for (int64_t i = 0; i < count; ++i)
        if (blockSteps[i] == kStepCollector) collectorInputs[i] = collectorStore.data() + kReverbMaxBlock * slot++;
    return limit;
}

void CRevProcessLine::processTail(float* out, int64_t n) {
    // The outputs of the cut are read where they lie in its ring when the element after it takes
    // them from there into out; the cut's inputs go over them only in processHead.
    auto* cut = static_cast<CDelay*>(elements[lastDelay]);
    const float* lying = cut->outputsInPlace(n);
    // The bounds test guards the step lookup when the delay is the last element; that case takes
    // the copying branch.
    const bool takenAtOnce = lastDelay + 1 < count && (blockSteps[lastDelay + 1] == kStepAllpass ||
                                                       blockSteps[lastDelay + 1] == kStepNested ||
                                                       blockSteps[lastDelay + 1] == kStepFactor);
    if (lying && takenAtOnce) {
        cut->skipRead(n);
        processBlockRange(lastDelay + 1, count, lying, out, n);
    } else {
        cut->readBlock(out, n);
        processBlockRange(lastDelay + 1, count, out, out, n);
    }
}

void CRevProcessLine::processHead(const float* in, int64_t n) {
    float x[kReverbMaxBlock];
    // Runs the elements before the cut and stores their result in the delay for later blocks. The
    // local buffer limits n to kReverbMaxBlock.
    static_cast<CDelay*>(elements[lastDelay])->writeBlock(runBlockRange(0, lastDelay, in, x, n), n);
    // Each sample's wet sum starts from zero and takes the collectors in the line's order.
    const float* sources[kMaxElements];
    float gains[kMaxElements];
    int64_t collectors = 0;
    // Collectors after the cut ran in processTail and those before it just now, so only here are
    // all their sources ready.
    for (int64_t i = 0; i < count; ++i)
        if (blockSteps[i] == kStepCollector) {
            sources[collectors] = collectorSources[i];
            gains[collectors++] = static_cast<COutputCollector*>(elements[i])->gain;
        }
    sumOfProductsKernel(sources, gains, collectors, collectedBlock, n);
    // Leaves the last sample's values behind, as process() would, so n must be at least 1.
    input = in[n - 1];
    collected = collectedBlock[n - 1];
}
