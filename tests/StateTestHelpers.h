#pragma once

#include "tests/TestHelpers.h"

#include <string>

namespace tindra::test
{
// A state block around this text, framed as JUCE frames it: "VC2!", the text length, the text, a zero.
inline juce::MemoryBlock stateBlock(const std::string& text)
{
    juce::MemoryBlock out;
    out.append("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian(juce::uint32(text.size()));
    out.append(&length, 4);
    out.append(text.data(), text.size());
    out.append("", 1);
    return out;
}

inline std::string blockText(const juce::MemoryBlock& block)
{
    return block.getSize() > 9
               ? std::string(static_cast<const char*>(block.getData()) + 8, block.getSize() - 9)
               : std::string();
}

inline juce::MemoryBlock savedState(HFTindraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

inline juce::MemoryBlock savedPreset(HFTindraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.savePresetData(block);
    return block;
}

inline void restore(HFTindraAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), int(block.getSize()));
}

inline bool loadPreset(HFTindraAudioProcessor& p, const juce::MemoryBlock& block)
{
    return p.loadPresetData(block.getData(), int(block.getSize()));
}

// Maps a controller to a parameter the way a user does: learn, move the controller, click the control.
inline void learnMapping(HFTindraAudioProcessor& p, int channel, int cc, const char* paramId)
{
    auto& learn = p.midiLearn;
    learn.startLearn();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(channel, cc, 0), 0);
    learn.processMidi(midi);
    learn.timerCallback();
    learn.assignPendingTo(paramId);
    learn.cancelLearn();
}
// Every filter used, every type and mode, paths of one to many points, parameters off their defaults.
inline void shapeEverything(HFTindraAudioProcessor& p)
{
    for (int slot = 0; slot < 20; ++slot)
    {
        std::vector<tindra::FilterPoint> points;
        for (int k = 0; k <= slot % 5; ++k)
            points.push_back(
                {40.0f * float(slot + 1) * float(k + 1), float(k * 3 - 6), 0.3f + 0.4f * float(k)});
        p.setFilterPoints(slot, points);
        p.setFilterType(slot, slot % numFilterTypes);
        p.setFilterAnalog(slot, slot % 3 != 0);
        p.setFilterEnabled(slot, slot % 4 != 3);
    }
    setParam(p, "in_gain", 4.5f);
    setParam(p, "out_gain", -12.25f);
    setParam(p, "mix", 72.3f);
    setParam(p, "morph", 0.6125f);
    setParam(p, "morph_source", 2.0f);
    setParam(p, "morph_rate_sync", 14.0f);
    setParam(p, "morph_rate_hz", 0.37f);
    setParam(p, "morph_direction", 1.0f);
    setParam(p, "morph_easing", 2.0f);
    p.apvts.state.setProperty("presetName", "Wide \"Air\" & <Glue>", nullptr);
}

// The same filters, point for point, with every value equal.
inline bool sameFilters(const std::vector<FilterDef>& a, const std::vector<FilterDef>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].on != b[i].on || a[i].analog != b[i].analog || a[i].type != b[i].type ||
            a[i].points.size() != b[i].points.size())
            return false;
        for (size_t k = 0; k < a[i].points.size(); ++k)
            if (a[i].points[k].freq != b[i].points[k].freq || a[i].points[k].gain != b[i].points[k].gain ||
                a[i].points[k].q != b[i].points[k].q)
                return false;
    }
    return true;
}
} // namespace tindra::test
