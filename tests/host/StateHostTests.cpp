#include "HostedInstanceTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tindra::host;

namespace
{
// What the plug-in's VST3 component itself wrote: JUCE's host keeps it base64-encoded inside its own XML.
juce::MemoryBlock componentState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation(hostState);
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), int(hostState.getSize())))
        if (auto* element = xml->getChildByName("IComponent"))
            component.fromBase64Encoding(element->getAllSubText());
    return component;
}

// A few blocks of a sine through the instance; false when any output sample is not finite.
bool processesFiniteAudio(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample(ch, i, 0.1f * std::sin(0.05f * float(block * 512 + i)));
        instance.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                if (!std::isfinite(buffer.getSample(ch, i)))
                    return false;
    }
    return true;
}

// A saved state of the engine with every filter edited, parameters off their defaults and MIDI mappings
// (among them controller 7 on channel 1 to "mix"): one of the fuzzer's seeds.
juce::MemoryBlock shapedState()
{
    juce::MemoryBlock block;
    juce::File(TINDRA_FUZZ_CORPUS_DIR).getChildFile("state-shaped-mapped").loadFileAsData(block);
    return block;
}

std::vector<float> hostParameterValues(juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(instance.getParameters()[i]->getValue());
    return values;
}

// The response of the instance's filters, in dB at a few frequencies, with the morph held at 0.3.
std::vector<double> responseDb(juce::AudioPluginInstance& instance)
{
    setParameter(instance, "Morph Source", 0.0f);
    setParameter(instance, "Morph", 0.3f);
    setParameter(instance, "Mix", 1.0f);
    std::vector<double> db;
    for (double freq : {60.0, 250.0, 1000.0, 4000.0, 12000.0})
        db.push_back(measureGainDb(instance, freq));
    return db;
}

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

using StateHost = PreparedInstanceTest;
} // namespace

// The VST3 client stores a size field and a marker after the plug-in's own block. Damage there, or anywhere
// else, must neither crash the host nor stop the plug-in: every bit of the last 64 bytes is flipped in
// turn, then random bits elsewhere, then the state is cut at many lengths.
TEST_F(StateHost, DamagedComponentStatesLeaveThePluginRunning)
{
    const auto original = componentState(*instance);
    const auto size = original.getSize();
    ASSERT_GT(size, 64u);

    ASSERT_EQ(juce::ByteOrder::littleEndianInt(original.getData()), juce::ByteOrder::littleEndianInt("VC2!"));

    auto check = [&](const juce::MemoryBlock& damaged, const juce::String& what)
    {
        restoreComponentState(*instance, damaged);
        ASSERT_TRUE(processesFiniteAudio(*instance)) << what;
    };

    for (size_t bit = (size - 64) * 8; bit < size * 8; ++bit)
    {
        auto damaged = original;
        static_cast<juce::uint8*>(damaged.getData())[bit / 8] ^= juce::uint8(1u << (bit % 8));
        check(damaged, "bit " + juce::String(int(bit)) + " of " + juce::String(int(size * 8)));
    }

    juce::Random random(1234);
    for (int i = 0; i < 300; ++i)
    {
        auto damaged = original;
        const auto bit = size_t(random.nextInt(int(size * 8)));
        static_cast<juce::uint8*>(damaged.getData())[bit / 8] ^= juce::uint8(1u << (bit % 8));
        check(damaged, "random bit " + juce::String(int(bit)));
    }

    for (size_t length = 0; length < size; length += (length + 64 < size ? 37 : 1))
        check(juce::MemoryBlock(original.getData(), length), "cut to " + juce::String(int(length)));

    // Undamaged, the state still restores exactly.
    restoreComponentState(*instance, original);
    EXPECT_EQ(componentState(*instance), original);
}

TEST_F(StateHost, RandomBlobsLeaveThePluginRunning)
{
    const auto original = componentState(*instance);

    juce::Random random(99);
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock blob(size_t(random.nextInt(4096)));
        random.fillBitsRandomly(blob.getData(), blob.getSize());
        // Some start like a real block, so that the plug-in's reader gets past the header.
        if (i % 2 == 0 && blob.getSize() >= 8)
            blob.copyFrom("VC2!", 0, 4);

        restoreComponentState(*instance, blob);
        ASSERT_TRUE(processesFiniteAudio(*instance)) << "component blob " << i;

        instance->setStateInformation(blob.getData(), int(blob.getSize()));
        ASSERT_TRUE(processesFiniteAudio(*instance)) << "host blob " << i;
    }

    restoreComponentState(*instance, original);
    EXPECT_EQ(componentState(*instance), original);
}

TEST_F(StateHost, StateSavedByTheHostRestoresIntoASecondInstance)
{
    const auto shaped = shapedState();
    ASSERT_GT(shaped.getSize(), 1000u);

    auto& first = instance;
    auto second = loadPreparedInstance(), fresh = loadPreparedInstance();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(fresh, nullptr);

    restoreComponentState(*first, shaped);
    juce::MemoryBlock hostState;
    first->getStateInformation(hostState);
    second->setStateInformation(hostState.getData(), int(hostState.getSize()));

    EXPECT_EQ(hostParameterValues(*second), hostParameterValues(*first));
    EXPECT_NEAR(findParameter(*second, "Mix")->getValue(), 0.723f, 1.0e-4f);
    EXPECT_EQ(componentState(*second), componentState(*first));

    // The plug-in's own block inside is the one it was given.
    const auto inside = componentState(*second);
    ASSERT_GE(inside.getSize(), shaped.getSize());
    EXPECT_EQ(juce::MemoryBlock(inside.getData(), shaped.getSize()), shaped);

    const auto firstResponse = responseDb(*first);
    const auto secondResponse = responseDb(*second);
    const auto freshResponse = responseDb(*fresh);
    double largestChange = 0.0;
    for (size_t i = 0; i < firstResponse.size(); ++i)
    {
        EXPECT_NEAR(secondResponse[i], firstResponse[i], 1.0e-6) << "point " << i;
        largestChange = std::max(largestChange, std::abs(firstResponse[i] - freshResponse[i]));
    }
    EXPECT_GT(largestChange, 1.0) << "the restored filters are the edited ones, not the defaults";
}

TEST_F(StateHost, RestoredMappingMovesMixFromTheHostsMidi)
{
    const auto shaped = shapedState();
    ASSERT_FALSE(shaped.isEmpty()) << TINDRA_FUZZ_CORPUS_DIR;
    restoreComponentState(*instance, shaped);

    auto* mix = findParameter(*instance, "Mix");
    ASSERT_NE(mix, nullptr);
    mix->setValueNotifyingHost(1.0f);
    pumpMessages(50);
    ASSERT_FLOAT_EQ(mix->getValue(), 1.0f);

    auto sendControlChange = [&](int channel, int value)
    {
        juce::AudioBuffer<float> buffer(2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::controllerEvent(channel, 7, value), 10);
        instance->processBlock(buffer, midi);
    };
    auto pumpUntilMixIs = [&](float target)
    {
        for (int tick = 0; tick < 50 && std::abs(mix->getValue() - target) > 1.0e-4f; ++tick)
            pumpMessages(20);
        return mix->getValue();
    };

    sendControlChange(1, 0);
    EXPECT_NEAR(pumpUntilMixIs(0.0f), 0.0f, 1.0e-4f) << "controller 7 on channel 1 drives mix";

    sendControlChange(2, 127);
    pumpMessages(200);
    EXPECT_NEAR(mix->getValue(), 0.0f, 1.0e-4f) << "the same controller on channel 2 is not mapped";

    sendControlChange(1, 127);
    EXPECT_NEAR(pumpUntilMixIs(1.0f), 1.0f, 1.0e-4f);
}
