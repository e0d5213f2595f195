/*
 * Builds the host-facing parameter layout, plus the shared ranges, ids and choice-name lists it
 * uses. The order of each choice list is the value the audio code reads. MorphLfo casts the raw
 * choice index to an int and treats source 0 as manual and 1 as tempo-synced. For direction, 1 is
 * ping-pong and 2 is backward; for easing, 1 squares the position and 2 applies the inverted
 * square. Reordering a list therefore changes what every saved index means.
 */
#include "engine/Parameters.h"
#include "engine/HFTindraAudioProcessor.h"

#include <cmath>

// Linear ±24 dB in 0.01 dB steps, shared by input and output gain; the render code turns the dB
// value into a linear gain before applying it.
juce::NormalisableRange<float> makeDecibelRange()
{
    return {-24.0f, 24.0f, 0.01f, 1.0f};
}

juce::NormalisableRange<float> makePercentRange()
{
    return {0.0f, 100.0f, 0.1f, 1.0f};
}

// Every id carries version hint 2 for the host.
juce::ParameterID makeParameterID(const char* id)
{
    return juce::ParameterID{id, 2};
}

juce::StringArray makeFilterTypeNames()
{
    return {"Bell", "Low Shelf", "High Shelf", "Low Pass", "High Pass", "Band Pass", "Notch"};
}

juce::StringArray makeMorphSourceNames()
{
    return {"Manual", "Auto (Sync)", "Auto (Free)"};
}

// Twenty entries in the same order as SyncRate and MorphLfo::beatsPerCycle, which MorphLfo indexes
// after clamping to 0..19; index 5, "1 Bar", is four beats per cycle.
juce::StringArray makeMorphSyncRateNames()
{
    return {"32 Bars", "16 Bars", "8 Bars", "4 Bars", "2 Bars", "1 Bar", "1/2",   "1/2D",  "1/2T", "1/4",
            "1/4D",    "1/4T",    "1/8",    "1/8D",   "1/8T",   "1/16",  "1/16D", "1/16T", "1/32", "1/32T"};
}

juce::StringArray makeMorphDirectionNames()
{
    return {"Forward", "Ping-Pong", "Backward"};
}

juce::StringArray makeMorphEasingNames()
{
    return {"Linear", "Accelerate", "Decelerate"};
}

juce::AudioProcessorValueTreeState::ParameterLayout HFTindraAudioProcessor::createParameterLayout()
{
    using namespace tindra;
    using Float = juce::AudioParameterFloat;
    using Choice = juce::AudioParameterChoice;
    using Attributes = juce::AudioParameterFloatAttributes;

    // The free rate's skew puts its default of 1 Hz at the middle of the control's travel.
    const float rateStart = 0.01f, rateEnd = 40.0f, rateDefault = 1.0f;
    // Worked: (1 − 0.01) / (40 − 0.01) ≈ 0.0248, and ln 0.5 / ln 0.0248 ≈ 0.187; a normalised
    // position is that proportion raised to the skew, and 0.0248^0.187 ≈ 0.5.
    const float rateSkew = std::log(0.5f) / std::log((rateDefault - rateStart) / (rateEnd - rateStart));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(
        std::make_unique<juce::AudioParameterBool>(makeParameterID(ParamIds::bypass), "Bypass", false));
    layout.add(std::make_unique<Float>(makeParameterID(ParamIds::inGain), "Input Gain", makeDecibelRange(),
                                       0.0f, Attributes().withLabel("dB")));
    layout.add(std::make_unique<Float>(makeParameterID(ParamIds::outGain), "Output Gain", makeDecibelRange(),
                                       0.0f, Attributes().withLabel("dB")));
    // Stored as a percentage; the processor multiplies it by 0.01 to get the wet share.
    layout.add(std::make_unique<Float>(makeParameterID(ParamIds::mix), "Mix", makePercentRange(), 100.0f,
                                       Attributes().withLabel("%")));
    layout.add(std::make_unique<Float>(makeParameterID(ParamIds::morph), "Morph",
                                       juce::NormalisableRange<float>(0.0f, 1.0f, 0.0001f, 1.0f), 0.0f));
    layout.add(std::make_unique<Choice>(makeParameterID(ParamIds::morphSource), "Morph Source",
                                        makeMorphSourceNames(), static_cast<int>(MorphSource::autoSync)));

    const auto syncRates = makeMorphSyncRateNames();
    layout.add(std::make_unique<Choice>(makeParameterID(ParamIds::morphRateSync), "Morph Rate (Sync)",
                                        syncRates, syncRates.indexOf("1 Bar")));
    layout.add(std::make_unique<Float>(makeParameterID(ParamIds::morphRateHz), "Morph Rate (Free)",
                                       juce::NormalisableRange<float>(rateStart, rateEnd, 0.001f, rateSkew),
                                       rateDefault, Attributes().withLabel("Hz")));
    layout.add(std::make_unique<Choice>(makeParameterID(ParamIds::morphDirection), "Morph Direction",
                                        makeMorphDirectionNames(),
                                        static_cast<int>(MorphDirection::forward)));
    layout.add(std::make_unique<Choice>(makeParameterID(ParamIds::morphEasing), "Morph Easing",
                                        makeMorphEasingNames(), static_cast<int>(MorphEasing::linear)));
    return layout;
}
