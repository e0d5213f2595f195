#include "HostedInstanceTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tindra::host;

namespace
{
// The test's instance is the one whose state is saved; instances that restore it are loaded alongside.
using HostedState = PreparedInstanceTest;

// A VST3 host hands parameter changes to the processor with the next block, so one block runs before a save.
void deliverParameterChanges(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock(buffer, midi);
}

juce::MemoryBlock savedState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    return state;
}
} // namespace

// Every parameter moved away from its default, saved as a host saves a project and loaded into a new
// instance. The values are given as the plug-in's own texts, on the parameters' steps, so that no rounding
// hides a loss.
TEST_F(HostedState, FreshInstanceRestoresEveryParameter)
{
    struct Setting
    {
        const char* name;
        const char* text;
    };
    const Setting settings[] = {
        {"Bypass", "On"},
        {"Input Gain", "6.5"},
        {"Output Gain", "-12.25"},
        {"Mix", "40"},
        {"Morph", "0.6"},
        {"Morph Source", "Auto (Free)"},
        {"Morph Rate (Sync)", "1/8T"},
        {"Morph Rate (Free)", "4.5"},
        {"Morph Direction", "Backward"},
        {"Morph Easing", "Accelerate"},
    };

    auto& saved = instance;
    for (const auto& s : settings)
    {
        auto* param = findParameter(*saved, s.name);
        ASSERT_NE(param, nullptr) << s.name;
        param->setValueNotifyingHost(param->getValueForText(s.text));
    }
    deliverParameterChanges(*saved);
    const auto state = savedState(*saved);

    auto restored = loadPreparedInstance();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), int(state.getSize()));

    for (const auto& s : settings)
    {
        SCOPED_TRACE(s.name);
        auto* before = findParameter(*saved, s.name);
        auto* after = findParameter(*restored, s.name);
        ASSERT_NE(after, nullptr);
        // The new instance starts at the defaults, so a lost value shows.
        ASSERT_GT(std::abs(before->getValue() - before->getDefaultValue()), 0.01f);
        EXPECT_NEAR(after->getValue(), before->getValue(), 1.0e-5f);
        EXPECT_EQ(after->getCurrentValueAsText(), before->getCurrentValueAsText());
    }
}

// The restored values reach the sound, not only the host's view of the parameters: a hand-set morph near the
// far end and a lower output gain.
TEST_F(HostedState, RestoredInstanceSoundsLikeTheSavedOne)
{
    const double probeHz = 2500.0;
    auto fresh = loadPreparedInstance();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(setParameter(*fresh, "Morph Source", 0.0f));
    const double freshDb = measureGainDb(*fresh, probeHz);

    auto& saved = instance;
    ASSERT_TRUE(setParameter(*saved, "Morph Source", 0.0f));
    ASSERT_TRUE(setParameter(*saved, "Morph", 0.9f));
    ASSERT_TRUE(setParameter(*saved, "Output Gain", (-6.0f + 24.0f) / 48.0f));
    const double savedDb = measureGainDb(*saved, probeHz);
    const auto state = savedState(*saved);

    auto restored = loadPreparedInstance();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), int(state.getSize()));
    const double restoredDb = measureGainDb(*restored, probeHz);

    ASSERT_GT(std::abs(savedDb - freshDb), 3.0);
    EXPECT_NEAR(restoredDb, savedDb, 0.01);
}
