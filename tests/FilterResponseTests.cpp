#include "tests/FilterTestHelpers.h"
#include "tests/ScalarFilterReference.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tindra;
using namespace tindra::test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr float impulseHeight = 1.0e-3f; // quiet enough that the analog saturation stays linear (< 1e-5 dB)

// One filter design of the response table, run in both modes at every rate of the table.
struct ResponseDesign
{
    const char* name;
    FilterType type;
    FilterPoint point;
};

const ResponseDesign responseDesigns[] = {
    {"BellBoost", FilterType::bell, {1000.0f, 9.0f, 1.5f}},
    {"BellCut", FilterType::bell, {150.0f, -12.0f, 4.0f}},
    {"LowShelfBoost", FilterType::lowShelf, {200.0f, 6.0f, 0.7f}},
    {"LowShelfCut", FilterType::lowShelf, {3000.0f, -9.0f, 1.2f}},
    {"HighShelfCut", FilterType::highShelf, {5000.0f, -8.0f, 0.9f}},
    {"HighShelfBoost", FilterType::highShelf, {1500.0f, 10.0f, 0.5f}},
    {"LowPass", FilterType::lowPass, {2000.0f, 0.0f, 3.0f}},
    {"LowPassNearNyquist", FilterType::lowPass, {18000.0f, 0.0f, 0.707f}},
    {"HighPass", FilterType::highPass, {300.0f, 0.0f, 0.6f}},
    {"BandPass", FilterType::bandPass, {1200.0f, 5.0f, 2.0f}},
    {"Notch", FilterType::notch, {4000.0f, 0.0f, 5.0f}},
};

// The coefficients follow the host's rate, so the table runs at the rates hosts commonly use.
constexpr double responseSampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0};

struct ResponseCase
{
    std::string name;
    FilterType type;
    bool analog;
    FilterPoint point;
    double sampleRate;
};

std::vector<ResponseCase> responseCases()
{
    std::vector<ResponseCase> cases;
    for (const double rate : responseSampleRates)
        for (const auto& d : responseDesigns)
            for (const bool analog : {true, false})
                cases.push_back({std::string(d.name) + (analog ? "Analog" : "Digital") + "At" +
                                     std::to_string(static_cast<int>(rate)) + "Hz",
                                 d.type, analog, d.point, rate});
    return cases;
}

void PrintTo(const ResponseCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilterResponse : public testing::TestWithParam<ResponseCase>
{
};
} // namespace

// The measured response of every type in both modes, at each of the table's sample rates, matches the
// analytic one at 31 frequencies from 20 Hz to 20 kHz. Both modes realise the bilinear-transformed analog
// prototype (the SVF at drive 0, the cookbook biquad); the digital mode is also compared with the response
// of its own stored coefficients. The impulse response is one second long at every rate.
TEST_P(FilterResponse, MatchesTheAnalyticResponse)
{
    const auto& c = GetParam();
    FilterBank bank;
    bank.sampleRate = c.sampleRate;
    const auto h = impulseResponse(bank, oneFilter(c.type, c.analog, c.point), static_cast<int>(c.sampleRate),
                                   impulseHeight);

    int compared = 0;
    for (int k = 0; k <= 30; ++k)
    {
        const double freq = 20.0 * std::pow(1000.0, k / 30.0);
        const double expectedDb = magnitudeDb(prototypeResponse(c.type, c.point, freq, c.sampleRate));
        const double measuredDb = magnitudeDb(dtft(h, freq, c.sampleRate) / double(impulseHeight));
        if (expectedDb <= -40.0)
            continue;
        ++compared;
        EXPECT_NEAR(measuredDb, expectedDb, 0.05) << freq << " Hz";
        if (!c.analog)
        {
            EXPECT_NEAR(measuredDb, magnitudeDb(biquadResponse(bank.biquad[0], freq, c.sampleRate)), 0.05)
                << freq << " Hz";
        }
    }
    EXPECT_GE(compared, 10);
}

INSTANTIATE_TEST_SUITE_P(AllTypesBothModesFourRates, FilterResponse, testing::ValuesIn(responseCases()),
                         [](const testing::TestParamInfo<ResponseCase>& caseInfo)
                         { return caseInfo.param.name; });

// Bells reach their gain at the centre, shelves on their plateau (DC for the low shelf, Nyquist for the
// high shelf), the band pass peaks at 0 dB whatever its gain, and the notch nulls at its centre.
TEST(FilterResponse, ShapesReachTheirDesignedLevels)
{
    struct Case
    {
        const char* name;
        FilterType type;
        FilterPoint point;
        double atFreq;
        double expectedDb;
    };
    const Case cases[] = {
        {"bell +12", FilterType::bell, {1000.0f, 12.0f, 1.0f}, 1000.0, 12.0},
        {"bell -15", FilterType::bell, {320.0f, -15.0f, 2.5f}, 320.0, -15.0},
        {"low shelf +9", FilterType::lowShelf, {250.0f, 9.0f, 0.7f}, 0.0, 9.0},
        {"low shelf -6", FilterType::lowShelf, {900.0f, -6.0f, 1.0f}, 0.0, -6.0},
        {"high shelf +7", FilterType::highShelf, {6000.0f, 7.0f, 0.7f}, 24000.0, 7.0},
        {"high shelf -10", FilterType::highShelf, {2500.0f, -10.0f, 1.4f}, 24000.0, -10.0},
        {"band pass, gain +12", FilterType::bandPass, {1500.0f, 12.0f, 3.0f}, 1500.0, 0.0},
        {"band pass, gain -20", FilterType::bandPass, {700.0f, -20.0f, 0.5f}, 700.0, 0.0},
        {"low pass ignores gain", FilterType::lowPass, {8000.0f, 15.0f, 0.707f}, 0.0, 0.0},
        {"high pass ignores gain", FilterType::highPass, {100.0f, -15.0f, 0.707f}, 24000.0, 0.0},
    };
    for (const auto& c : cases)
        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(testing::Message() << c.name << (analog ? " analog" : " digital"));
            FilterBank bank;
            bank.sampleRate = sampleRate;
            const auto h = impulseResponse(bank, oneFilter(c.type, analog, c.point), 48000, impulseHeight);
            EXPECT_NEAR(magnitudeDb(dtft(h, c.atFreq, sampleRate) / double(impulseHeight)), c.expectedDb,
                        0.01);
        }

    for (const bool analog : {true, false})
    {
        FilterBank bank;
        bank.sampleRate = sampleRate;
        const auto h = impulseResponse(bank, oneFilter(FilterType::notch, analog, {2000.0f, 0.0f, 4.0f}),
                                       48000, impulseHeight);
        EXPECT_LT(magnitudeDb(dtft(h, 2000.0, sampleRate) / double(impulseHeight)), -80.0) << analog;
        EXPECT_NEAR(magnitudeDb(dtft(h, 200.0, sampleRate) / double(impulseHeight)), 0.0, 0.01) << analog;
    }
}

// Frequency and Q are clamped where the coefficients are computed: below 20 Hz acts as 20 Hz, above 0.49 x
// the sample rate as that limit, a Q below 0.05 as 0.05; a type outside 1..6 is a bell. The bank's output
// and the coefficient records are identical to those of the clamped values.
TEST(FilterResponse, FrequencyQAndTypeAreClampedAsDesigned)
{
    // Frequencies: the same filter at the given and at the clamped frequency sounds the same.
    const std::tuple<FilterType, float, float> frequencyCases[] = {{FilterType::bell, 10.0f, 20.0f},
                                                                   {FilterType::lowPass, -5.0f, 20.0f},
                                                                   {FilterType::bell, 30000.0f, 23520.0f},
                                                                   {FilterType::lowPass, 30000.0f, 23520.0f}};
    for (const auto& [type, givenFreq, clampedFreq] : frequencyCases)
        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " at " << givenFreq << " Hz"
                                            << (analog ? " analog" : " digital"));
            FilterBank given, clamped;
            given.sampleRate = clamped.sampleRate = sampleRate;
            const auto a =
                impulseResponse(given, oneFilter(type, analog, {givenFreq, 6.0f, 2.0f}), 4096, 0.5f);
            const auto b =
                impulseResponse(clamped, oneFilter(type, analog, {clampedFreq, 6.0f, 2.0f}), 4096, 0.5f);
            EXPECT_TRUE(a == b);
        }

    // Coefficients: a Q below 0.05 is designed as 0.05, a type value outside 1..6 as a bell, in both modes.
    struct CoefficientCase
    {
        const char* name;
        FilterType type, equivalentType;
        double q, equivalentQ;
    };
    const CoefficientCase coefficientCases[] = {
        {"Q 0 as 0.05", FilterType::highPass, FilterType::highPass, 0.0, 0.05},
        {"Q -3 as 0.05", FilterType::bell, FilterType::bell, -3.0, 0.05},
        {"Q 0.01 as 0.05", FilterType::highShelf, FilterType::highShelf, 0.01, 0.05},
        {"type 9 as bell", FilterType{9}, FilterType::bell, 1.3, 1.3},
        {"type 7 as bell", FilterType{7}, FilterType::bell, 1.3, 1.3},
        {"type -1 as bell", FilterType{-1}, FilterType::bell, 1.3, 1.3},
    };
    const auto biquadCoefficients = [](const Biquad& b) {
        return std::vector<double>{b.b0, b.b1, b.b2, b.a1, b.a2};
    };
    const auto svfCoefficients = [](const Svf& f)
    { return std::vector<double>{f.a1, f.a2, f.a3, f.m0, f.m1, f.m2}; };
    for (const auto& c : coefficientCases)
    {
        SCOPED_TRACE(c.name);
        Biquad biquad, equivalentBiquad;
        biquad.setCoefficients(int(c.type), 700.0, c.q, 5.0, sampleRate);
        equivalentBiquad.setCoefficients(int(c.equivalentType), 700.0, c.equivalentQ, 5.0, sampleRate);
        EXPECT_EQ(biquadCoefficients(biquad), biquadCoefficients(equivalentBiquad));
        Svf svf, equivalentSvf;
        svf.setCoefficients(int(c.type), 700.0, c.q, 5.0, sampleRate);
        equivalentSvf.setCoefficients(int(c.equivalentType), 700.0, c.equivalentQ, 5.0, sampleRate);
        EXPECT_EQ(svfCoefficients(svf), svfCoefficients(equivalentSvf));
    }
}

// The analog saturation: y + c * (tanh(1.5 y) / 1.5 - y) on the linear filter output y. On a loud signal the
// bank's drive c is recovered by least squares against the scalar reference run without drive, which gives
// y, for each type and gain.
TEST(FilterResponse, AnalogDriveFollowsTypeAndGain)
{
    struct Case
    {
        FilterType type;
        float gain;
        double drive;
    };
    const Case cases[] = {
        {FilterType::bell, 0.0f, 0.0},          {FilterType::bell, 9.0f, 0.25},
        {FilterType::bell, -9.0f, 0.25},        {FilterType::bell, 18.0f, 0.5},
        {FilterType::bell, -24.0f, 0.5},        {FilterType::lowShelf, 4.5f, 0.125},
        {FilterType::highShelf, -13.5f, 0.375}, {FilterType::lowPass, 0.0f, 0.18},
        {FilterType::highPass, 0.0f, 0.18},     {FilterType::bandPass, 12.0f, 0.18},
        {FilterType::notch, 0.0f, 0.18},        {FilterType{9}, 6.0f, 0.18},
        {FilterType{-1}, 6.0f, 1.0 / 6.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " gain " << c.gain);
        const FilterPoint point{800.0f, c.gain, 0.9f};
        FilterBank bank;
        bank.sampleRate = sampleRate;
        Svf twin;
        twin.setCoefficients(int(c.type), point.freq, point.q, point.gain, sampleRate);

        juce::AudioBuffer<float> buffer(1, 4800);
        for (int i = 0; i < 4800; ++i)
            buffer.setSample(0, i,
                             0.8f * float(std::sin(twoPi * 300.0 * i / sampleRate)) +
                                 0.8f * float(std::sin(twoPi * 2000.0 * i / sampleRate)));
        juce::AudioBuffer<float> linear(buffer);
        runScalarAnalog(twin, 0.0, linear.getWritePointer(0), 4800, 0);
        bank.process(buffer, oneFilter(c.type, true, point), 0.0f);

        double num = 0.0, den = 0.0, loudest = 0.0;
        for (int i = 0; i < 4800; ++i)
        {
            const auto y = double(linear.getSample(0, i));
            const double shape = std::tanh(1.5 * y) / 1.5 - y;
            num += (buffer.getSample(0, i) - y) * shape;
            den += shape * shape;
            loudest = std::max(loudest, std::abs(y));
        }
        ASSERT_GT(loudest, 0.5); // loud enough for the tanh to bend
        EXPECT_NEAR(num / den, c.drive, 1.0e-4);
    }
}
