/*
 * Drives the built module through JUCE's VST3 hosting as a DAW would. It checks the scanned
 * description, the bus layouts the module accepts, its latency and tail, the parameter list with
 * normalised defaults, and a host-side gain change heard in the audio. Each test loads its own
 * instance through the fixture, prepared or not as the check needs.
 */
#include "HostedInstanceTest.h"

#include <gtest/gtest.h>

using namespace tindra::host;
using Set = juce::AudioChannelSet;
using HostedPlugin = HostedInstanceTest;

TEST_F(HostedPlugin, ScanReportsIdentity)
{
    // Scans without creating an instance. The name check is fatal, so a module that was not found
    // stops here with its path printed.
    const auto description = describeModule();
    ASSERT_EQ(description.name, "Tindrascope") << "module: " << modulePath();
    EXPECT_EQ(description.manufacturerName, "Hollowfen");
    EXPECT_EQ(description.version, "1.1.0");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_TRUE(description.category.contains("EQ")) << description.category;
    EXPECT_TRUE(description.category.contains("Fx")) << description.category;
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 2);
    EXPECT_EQ(description.numOutputChannels, 2);
}

// Asked before the instance is prepared, when a VST3 host still puts each layout to the plug-in itself.
TEST_F(HostedPlugin, AcceptsMatchingMonoAndStereoLayoutsOnly)
{
    ASSERT_NO_FATAL_FAILURE(load());

    struct Case
    {
        const char* name;
        Set input, output;
        bool accepted;
    };
    // The four pairings of mono and stereo: only a matching input and output is accepted.
    const Case cases[] = {
        {"mono to mono", Set::mono(), Set::mono(), true},
        {"stereo to stereo", Set::stereo(), Set::stereo(), true},
        {"mono to stereo", Set::mono(), Set::stereo(), false},
        {"stereo to mono", Set::stereo(), Set::mono(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One input and one output bus; the check is const and applies nothing to the instance.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(instance->checkBusesLayoutSupported(layout), c.accepted);
    }
}

TEST_F(HostedPlugin, HasNoLatencyAndTenParametersInOrder)
{
    ASSERT_NO_FATAL_FAILURE(loadPrepared());
    EXPECT_EQ(instance->getLatencySamples(), 0);
    EXPECT_EQ(instance->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(instance->acceptsMidi());

    struct Expected
    {
        const char* name;
        float normalisedDefault;
    };
    // The gains map -24 to +24 dB onto 0 to 1, so 0.5 is 0 dB. The sync rate's 5/19 is choice
    // index 5 where the last index is 19.
    const Expected expected[] = {
        {"Bypass", 0.0f},
        {"Input Gain", 0.5f},
        {"Output Gain", 0.5f},
        {"Mix", 1.0f},
        {"Morph", 0.0f},
        {"Morph Source", 0.5f},
        {"Morph Rate (Sync)", 5.0f / 19.0f},
        {"Morph Rate (Free)", 0.5f},
        {"Morph Direction", 0.0f},
        {"Morph Easing", 0.0f},
    };

    const auto& params = instance->getParameters();
    // At least ten, so the indexing below stays in range; the extra entries are checked further
    // down.
    ASSERT_GE(params.size(), 10);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(params[i]->getName(100), expected[i].name);
        EXPECT_NEAR(params[i]->getDefaultValue(), expected[i].normalisedDefault, 1.0e-4f);
        // A freshly prepared instance still holds its defaults.
        EXPECT_NEAR(params[i]->getValue(), expected[i].normalisedDefault, 1.0e-4f);
    }

    // After the ten come only what the VST3 client adds: the host's own bypass switch, and one parameter per
    // MIDI channel and controller through which VST3 hosts deliver control changes (MIDI learn needs them).
    ASSERT_NE(instance->getBypassParameter(), nullptr);
    EXPECT_EQ(params[10], instance->getBypassParameter());
    for (int i = 11; i < params.size(); ++i)
        ASSERT_TRUE(params[i]->getName(100).startsWith("MIDI CC ")) << params[i]->getName(100);
}

TEST_F(HostedPlugin, InputGainSetByTheHostScalesTheAudio)
{
    ASSERT_NO_FATAL_FAILURE(loadPrepared());
    // A hand-set morph keeps the filters still, so only the gain changes between the two measurements.
    ASSERT_TRUE(setParameter(*instance, "Morph Source", 0.0f));
    auto* inGain = findParameter(*instance, "Input Gain");
    ASSERT_NE(inGain, nullptr);

    const double before = measureGainDb(*instance, 5000.0);
    // (6 + 24) / 48 = 0.625 on the normalised scale is +6 dB.
    inGain->setValueNotifyingHost((6.0f + 24.0f) / 48.0f);
    const double after = measureGainDb(*instance, 5000.0);

    // Six dB as it comes back through JUCE's float decibel conversions, within 0.01 dB.
    EXPECT_NEAR(after - before, juce::Decibels::gainToDecibels(juce::Decibels::decibelsToGain(6.0f)), 0.01);
}
