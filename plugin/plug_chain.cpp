// The effect chain's runner: one walk along the chain's list (plugin/effect_chain.h).

#include "engine/reverb_kernels.h"
#include "plugin/effect_chain.h"
#include "plugin/plug.h"

#include <cstring>

bool CPlug::distortsAt(int64_t position) const {
    if (distortionGlide.isMoving()) return distortionGlide.actsAt(position);
    return distortionOn && distortionPosition == position;
}

void CPlug::distortAt(int64_t position, float* samples, int64_t n) {
    if (distortionGlide.isMoving())
        distortionGlide.process(position, samples, n);
    else if (distortionPosition == position)
        distort(samples, n);
}

template <class Flush>
void CPlug::addFilterStage(EChainStage stage, Flush&& flush) {
    // Each filter goes into the row whole; one the row has no room for runs the row first.
    auto add = [&](auto& filter, auto addTo) {
        if (filterRow.room() < CFilterRow::sectionsOf(filter)) flush();
        (filterRow.*addTo)(filter);
    };
    switch (stage) {
    case EChainStage::kDampingLowpass:
        if (lowpassType == kLowpassTwoPole) add(dampingTwoPole, &CFilterRow::addButter);
        else if (lowpassType == kLowpassFourPole) add(dampingFourPole, &CFilterRow::addButter);
        else if (lowpassType == kLowpassOnePole) add(dampingOnePole, &CFilterRow::addOnePole);
        break;
    case EChainStage::kEqualiser:
        for (int64_t b = 0; b < equaliser.getBandCount(); ++b)
            if (equaliser.band(b).getType() != CBiquad::kOff) add(equaliser.band(b), &CFilterRow::addBiquad);
        break;
    case EChainStage::kDcHighpass:
        add(dcHighpass, &CFilterRow::addButter);
        break;
    default:
        break;
    }
}

bool CPlug::chainFiltersAreSilent() {
    filterRow.clear();
    bool tooMany = false;
    for (const EChainStage stage : kEffectChain) addFilterStage(stage, [&] { tooMany = true; });
    const bool silent = !tooMany && !filterRow.overflows() && filterRow.isSilent();
    filterRow.clear();
    return silent;
}

bool CPlug::runEffectChain(float* work, int64_t n, float* bandLimited, bool silentIn, CPeakFollowerRun* follower) {
    // Silence into a chain that holds nothing but zeros gives +0.0 out (the DC highpass, last, flushes
    // whatever sign of zero reaches it) and leaves every state zero: the chain is skipped. Whether the
    // reverb holds nothing but zeros takes a scan of its rings, made only once a silent block has come
    // out silent, and then only every few blocks; the filters' few states are looked at every block.
    if (quietChainAgain(silentIn) && chainFiltersAreSilent()) {
        std::memset(work, 0, sizeof(float) * static_cast<size_t>(n));
        return false;
    }
    chainQuiet = false;

    // The filters that follow one another gather in the filter row, which runs them in one pass when
    // a stage of another kind comes (or, for the reference, after each stage: a pass per section).
    // A reverb that makes its band-limited input itself waits for the row after it and runs it
    // beside its network, one sub-block behind.
    filterRow.clear();
    bool reverbWaits = false;
    auto runRow = [&] {
        if (reverbWaits) {
            reverbWaits = false;
            if (reverb.processFiltered(work, bandLimited, n, filterRow.isEmpty() ? nullptr : &filterRow, follower)) {
                filterRow.clear();
                return;
            }
        }
        if (referenceProcessing)
            filterRow.processBySections(work, n);
        else
            filterRow.process(work, n);
        filterRow.clear();
    };
    for (const EChainStage stage : kEffectChain) {
        switch (stage) {
        case EChainStage::kDistortBeforeReverb:
        case EChainStage::kDistortAfterReverb:
        case EChainStage::kDistortAfterEqualiser:
            if (distortsAt(distortionPositionOf(stage))) {
                runRow();
                distortAt(distortionPositionOf(stage), work, n);
            }
            break;
        case EChainStage::kReverb:
            if (bandLimited) {
                reverbWaits = true;
            } else {
                float* channels[1] = {work};
                reverb.process(channels, n, 1);
            }
            break;
        case EChainStage::kDampingLowpass:
            // A stage that glides runs in a pass of its own.
            if (dampingGlide.isGliding()) {
                runRow();
                dampingGlide.process(work, n);
            } else {
                addFilterStage(stage, runRow);
            }
            break;
        case EChainStage::kEqualiser:
            if (equaliser.isGliding()) {
                runRow();
                equaliser.processByBands(work, n);
            } else {
                addFilterStage(stage, runRow);
            }
            break;
        case EChainStage::kDcHighpass:
            addFilterStage(stage, runRow);
            break;
        }
        if (referenceProcessing) runRow();
    }
    runRow();
    if (distortionGlide.isMoving()) distortionGlide.advance(n);

    if (silentIn && !glidesRunning() && isAllZero(work, n)) {
        if (quietCountdown > 0) {
            --quietCountdown;
        } else {
            quietCountdown = kQuietCheckInterval;
            chainQuiet = chainFiltersAreSilent() && reverb.isSilent(0);
            quietBuild = reverb.getBuildCount();
        }
    }
    return true;
}
