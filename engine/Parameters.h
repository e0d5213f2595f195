/*
 * Declares the parameter ids, the enums whose values equal the choice parameters' indices, and the
 * helpers that build ranges and choice lists. The enums let code name a choice index instead of a
 * bare number; createParameterLayout uses them for the choice defaults.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host-facing parameter set: ids, choice lists and ranges live here and nowhere else.

namespace tindra
{
namespace ParamIds
{
// The processor looks parameters up by these exact strings through getRawParameterValue, so each
// must match a parameter created in createParameterLayout; a lookup with no match yields a null
// pointer.
inline constexpr const char* bypass = "bypass";
inline constexpr const char* inGain = "in_gain";
inline constexpr const char* outGain = "out_gain";
inline constexpr const char* mix = "mix";
inline constexpr const char* morph = "morph";
inline constexpr const char* morphSource = "morph_source";
inline constexpr const char* morphRateSync = "morph_rate_sync";
inline constexpr const char* morphRateHz = "morph_rate_hz";
inline constexpr const char* morphDirection = "morph_direction";
inline constexpr const char* morphEasing = "morph_easing";
} // namespace ParamIds

enum class MorphSource : int
{
    manual = 0,
    autoSync = 1,
    autoFree = 2
};

enum class MorphDirection : int
{
    forward = 0,
    pingPong = 1,
    backward = 2
};

enum class MorphEasing : int
{
    linear = 0,
    accelerate = 1,
    decelerate = 2
};

// Order mirrors makeMorphSyncRateNames and MorphLfo::beatsPerCycle, so bar1 is index 5 and four
// beats per cycle.
enum class SyncRate : int
{
    bars32 = 0,
    bars16,
    bars8,
    bars4,
    bars2,
    bar1,
    half,
    halfDotted,
    halfTriplet,
    quarter,
    quarterDotted,
    quarterTriplet,
    eighth,
    eighthDotted,
    eighthTriplet,
    sixteenth,
    sixteenthDotted,
    sixteenthTriplet,
    thirtySecond,
    thirtySecondTriplet
};
} // namespace tindra

juce::NormalisableRange<float> makeDecibelRange();
juce::NormalisableRange<float> makePercentRange();
juce::ParameterID makeParameterID(const char* id);

juce::StringArray makeFilterTypeNames();
juce::StringArray makeMorphSourceNames();
juce::StringArray makeMorphSyncRateNames();
juce::StringArray makeMorphDirectionNames();
juce::StringArray makeMorphEasingNames();
