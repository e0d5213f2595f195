#pragma once

#include "engine/FilterDef.h"
#include "engine/Parameters.h"

#include <vector>

// The factory presets as data: one row per preset, in number order. TindraPresetWriter turns every row
// into a processor state and writes it with the processor's own savePresetData at build time; the tests
// load the written bank and measure each preset against the sound its row promises.
namespace tindra::presets
{
// What moves the morph position. Manual presets keep the hand-set position at 0; the rates that a preset
// does not use stay at their defaults ("1 Bar", 1 Hz).
struct Motion
{
    MorphSource source = MorphSource::manual;
    SyncRate syncRate = SyncRate::bar1;
    float rateHz = 1.0f;
    MorphDirection direction = MorphDirection::forward;
    MorphEasing easing = MorphEasing::linear;
};

// One filter of a preset, switched on, analog, with its morph path (first point at morph 0).
struct PresetFilter
{
    FilterType type = FilterType::bell;
    std::vector<FilterPoint> points;
};

// A promise about the preset's sound: a quiet sine at `freq` through the preset, with the morph position
// held at `morph`, comes out between minDb and maxDb relative to its input.
struct SoundCheck
{
    float freq = 1000.0f;
    float minDb = -1.0f;
    float maxDb = 1.0f;
    float morph = 0.0f;
};

struct FactoryPreset
{
    const char* name = ""; // shown name: number, category, title; the file adds ".tndr"
    Motion motion;
    std::vector<PresetFilter> filters; // filters 1 to k, all on; the other slots stay off
    std::vector<SoundCheck> checks;    // the frequencies that define the preset's character
};

const std::vector<FactoryPreset>& factoryPresets();
} // namespace tindra::presets
