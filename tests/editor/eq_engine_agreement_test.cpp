// The equaliser view's curve against the engine's equaliser (and the engine's shelf design): the view
// draws analog prototypes, the engine runs single-precision biquads; up to fs/8 they agree within
// 0.5 dB for bands from 100 Hz to fs/16.
#include "view_test_support.h"

#include "engine/biquad.h"
#include "engine/param_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

using namespace VSTGUI;
using namespace viewtest;

namespace {

constexpr double kTolerance = 0.5; // dB
constexpr int64_t kBlock = 512;
// 2^18 = 262144 samples are 512 blocks, close to 6 seconds at 44100 Hz.
constexpr int64_t kMaxSamples = 1 << 18;

// The impulse response of an in-place block processor, until a whole block stays below 1e-9.
std::vector<float> impulseResponse(const std::function<void(float*, int64_t)>& process) {
    std::vector<float> h;
    std::vector<float> block(kBlock, 0.0f);
    block[0] = 1.0f;
    for (;;) {
        process(block.data(), kBlock);
        h.insert(h.end(), block.begin(), block.end());
        bool quiet = true;
        // A NaN makes this comparison false, so a filter that produces one runs on to the sample
        // limit and fails there instead of passing for silence.
        for (float v : block) quiet = quiet && std::fabs(v) < 1e-9f;
        if (quiet) return h;
        if (static_cast<int64_t>(h.size()) >= kMaxSamples) {
            ADD_FAILURE() << "the impulse response did not decay within 2^18 samples";
            return h;
        }
        // The processing is in place, so the block still holds output. Without the zeros that
        // output would be fed back in as input.
        std::fill(block.begin(), block.end(), 0.0f);
    }
}

// |H(f)| by one DFT bin, in double precision.
double magnitudeAt(const std::vector<float>& h, double f, double rate) {
    // z is turned by this step once per sample, so at sample n it equals exp(-2 pi i f n / rate)
    // without a new exponential. At f = rate / 8 a step is 45 degrees and z is back at 1 after
    // eight samples.
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI * f / rate);
    std::complex<double> z = 1.0, sum = 0.0;
    for (float v : h) {
        sum += static_cast<double>(v) * z;
        z *= step;
    }
    return std::abs(sum);
}

// Takes an amplitude ratio above zero: 1 gives 0 dB and 2 gives about 6.02 dB.
double dB(double g) {
    return 20.0 * std::log10(g);
}

struct BandSetting {
    int64_t band; // 1 … 4 (bands 2 to 5)
    float gain, bandwidth;
    float position; // 0 = 100 Hz … 1 = fs/16, logarithmically
};
using Row = std::vector<BandSetting>;

// The inverse of hz = 20 * 1000^v: 20 Hz gives 0, about 632 Hz gives 0.5 and 20000 Hz gives 1.
float frequencyValueOf(double hz) {
    return static_cast<float>(std::log(hz / 20.0) / std::log(1000.0));
}

// At a rate of 48000 the top is 3000 Hz, so position 0.5 gives 100 * sqrt(30), about 548 Hz.
double positionHz(float position, double rate) {
    return 100.0 * std::pow(rate / 16.0 / 100.0, static_cast<double>(position));
}

const float kQ2 = 4.0f / 19.0f;
// The first ten rows set one band each. The last two set four bands together, which checks their
// combined curve as well.
const std::vector<Row> kRows = {
    {{1, 0.0f, 0.0f, 0.0f}},   {{2, 1.0f, kQ2, 0.3f}},     {{3, 0.25f, 0.5f, 0.6f}},  {{4, 0.75f, 1.0f, 1.0f}},
    {{1, 1.0f, 1.0f, 0.5f}},   {{2, 0.0f, 0.5f, 1.0f}},    {{3, 1.0f, 0.0f, 0.8f}},   {{4, 0.25f, kQ2, 0.1f}},
    {{1, 0.75f, 0.0f, 0.9f}},  {{2, 0.25f, 1.0f, 0.2f}},
    {{1, 1.0f, kQ2, 0.0f}, {2, 0.0f, 0.5f, 0.35f}, {3, 0.75f, 1.0f, 0.7f}, {4, 0.25f, 0.0f, 1.0f}},
    {{1, 0.0f, 1.0f, 0.1f}, {2, 1.0f, 0.0f, 0.4f}, {3, 0.25f, kQ2, 0.6f}, {4, 0.75f, 0.5f, 0.9f}},
};

// Runs once per sample rate. A test builds a view for each row or shelf and, at the end of the
// pass, forgets it and sets the pointer to null. TearDown then releases just a view that is still
// there, so none is forgotten twice.
class EqAgreement : public ::testing::TestWithParam<double> {
protected:
    double rate() const { return GetParam(); }

    // The view as the editor builds it, given the row; its curve drawn once.
    void setUpView(const Row& row, const std::function<float(const BandSetting&)>& frequencyValue) {
        view = makeEqView(nullptr, handle.bitmap);
        for (const BandSetting& s : row) {
            // A band has five consecutive parameters from kEqFirst + 5 * band; offsets 1, 2 and 3
            // are frequency, gain and bandwidth. Band 2, for example, gets its frequency at
            // kEqFirst + 11.
            view->setParam(kEqFirst + 5 * s.band + 1, frequencyValue(s));
            view->setParam(kEqFirst + 5 * s.band + 2, s.gain);
            view->setParam(kEqFirst + 5 * s.band + 3, s.bandwidth);
        }
        COffscreenContext* context = COffscreenContext::create(nullptr, 960, 240);
        // Drawn after the parameters are set, because the tests read the curve values from the
        // view afterwards. The picture itself is not looked at.
        view->drawCurve(context);
        context->forget();
    }
    void TearDown() override {
        if (view) view->forget();
        RecordProperty("worst_dB", std::to_string(worstSeen));
    }
    // Compares the view's curve with a measured response at every table point up to fs/8.
    void expectAgreement(const std::vector<float>& h, const char* what) {
        double worst = 0;
        int compared = 0;
        for (int64_t i = 0; i < view->pointCount(); ++i) {
            const double f = view->frequencies()[i];
            // Leaving the loop here relies on the table being in ascending order. At 44100 Hz the
            // limit is 5512.5 Hz.
            if (f > rate() / 8) break;
            const double diff = std::fabs(dB(view->curveValues()[i]) - dB(magnitudeAt(h, f, rate())));
            worst = std::max(worst, diff);
            ++compared;
            // The first point out of tolerance ends the comparison, so a wrong curve gives one
            // message and not one for each point.
            if (diff > kTolerance) {
                ADD_FAILURE() << what << ": " << diff << " dB apart at " << f << " Hz";
                return;
            }
        }
        // Without this check a view with an empty or very short table would pass with nothing
        // compared.
        EXPECT_GT(compared, 100);
        worstSeen = std::max(worstSeen, worst);
    }

    HandleBitmap handle;
    CParamEqView2* view = nullptr;
    double worstSeen = 0; // the largest difference found, for the test report
};

TEST_P(EqAgreement, TheViewsCurveMatchesTheEnginesResponse) {
    for (size_t r = 0; r < kRows.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r << " at " << rate() << " Hz");
        const Row& row = kRows[r];
        setUpView(row, [&](const BandSetting& s) { return frequencyValueOf(positionHz(s.position, rate())); });
        CParamEq eq;
        eq.setSampleRate(static_cast<float>(rate()));
        // 20 and 20000 are the frequencies that frequencyValueOf maps to 0 and 1, so its results
        // can be passed to the engine as they are.
        eq.init(5, 26, 20, 20000);
        // State codes are passed as n / 128: 3 is the low shelf in the list of the shelf test, and
        // 1 goes to the four bands that are compared as bells.
        eq.setParam(26, 3.0f / 128);
        for (int64_t p : {31, 36, 41, 46}) eq.setParam(p, 1.0f / 128);
        for (const BandSetting& s : row) {
            // The view snaps to a table column: the engine gets that column's frequency.
            eq.setParam(kEqFirst + 5 * s.band + 1, frequencyValueOf(view->band(s.band).frequency));
            eq.setParam(kEqFirst + 5 * s.band + 2, s.gain);
            eq.setParam(kEqFirst + 5 * s.band + 3, s.bandwidth);
        }
        eq.update(false);
        expectAgreement(impulseResponse([&](float* b, int64_t n) { eq.process(b, n); }), "bells");
        view->forget();
        view = nullptr;
    }
}

TEST_P(EqAgreement, TheSnappedFrequencyLiesWithinOneTableStep) {
    for (const Row& row : kRows) {
        setUpView(row, [&](const BandSetting& s) { return frequencyValueOf(positionHz(s.position, rate())); });
        // The points divide a range of 1000 to 1 into pointCount - 1 equal ratios; with 1001
        // points a step would be a factor of about 1.0069.
        const double step = std::pow(1000.0, 1.0 / static_cast<double>(view->pointCount() - 1));
        for (const BandSetting& s : row) {
            const float v = frequencyValueOf(positionHz(s.position, rate()));
            // Worked back from the float value that the view was given, so the rounding to single
            // precision is included. The 1e-6 below leaves room for the remaining rounding.
            const double engineHz = 20.0 * std::pow(1000.0, static_cast<double>(v));
            const double ratio = view->band(s.band).frequency / engineHz;
            EXPECT_LE(ratio, step * (1 + 1e-6));
            EXPECT_GE(ratio, 1.0 / step / (1 + 1e-6));
        }
        view->forget();
        view = nullptr;
    }
}

TEST_P(EqAgreement, TheViewsShelvesMatchTheEnginesShelfDesign) {
    struct Shelf {
        float state; // 2/128 high, 3/128 low
        float gain, bandwidth, position;
    };
    const Shelf shelves[] = {{2.0f / 128, 1.0f, kQ2, 0.2f},  {2.0f / 128, 0.0f, 1.0f, 0.7f},
                             {2.0f / 128, 0.75f, 0.0f, 1.0f}, {3.0f / 128, 0.25f, 0.5f, 0.0f},
                             {3.0f / 128, 1.0f, 1.0f, 0.5f},  {3.0f / 128, 0.0f, kQ2, 0.9f}};
    for (const Shelf& sh : shelves) {
        SCOPED_TRACE(testing::Message() << "state " << sh.state * 128 << " gain " << sh.gain << " at " << rate());
        view = makeEqView(nullptr, handle.bitmap);
        view->setParam(kEqFirst, sh.state);
        view->setParam(kEqFirst + 1, frequencyValueOf(positionHz(sh.position, rate())));
        view->setParam(kEqFirst + 2, sh.gain);
        view->setParam(kEqFirst + 3, sh.bandwidth);
        COffscreenContext* context = COffscreenContext::create(nullptr, 960, 240);
        view->drawCurve(context);
        context->forget();
        // The engine's shelf is designed from the values the view settled on, so the snapped
        // frequency adds no difference. The view's other bands stay as built and must add nothing
        // to the curve.
        const CFilterControl& band = view->band(0);
        CBiquad shelf;
        // The codes are 2 and 3, so comparing with 2.5 tells them apart without exact float
        // equality. The design gets the reciprocal of the view's s.
        shelf.design(sh.state * 128 < 2.5f ? CBiquad::kHighShelf : CBiquad::kLowShelf, static_cast<float>(rate()),
                     band.frequency, band.frequency, band.gainFactor, 1.0f / band.s);
        expectAgreement(impulseResponse([&](float* b, int64_t n) { shelf.process(b, n); }), "shelf");
        view->forget();
        view = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleRates, EqAgreement, ::testing::Values(44100.0, 48000.0, 96000.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                             // Test names may hold letters, digits and underscores; to_string of
                             // the double itself would give 44100.000000 with a dot, hence the
                             // cast.
                             return std::to_string(static_cast<int>(i.param));
                         });

} // namespace
