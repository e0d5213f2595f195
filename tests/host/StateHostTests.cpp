#include "TestHost.h"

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

// Hands these bytes to the component's setState, through the host's own restore path.
void restoreComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& bytes)
{
    juce::XmlElement state("VST3PluginState");
    state.createNewChildElement("IComponent")->addTextElement(bytes.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(state, hostState);
    instance.setStateInformation(hostState.getData(), int(hostState.getSize()));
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

struct PreparedInstance
{
    PreparedInstance()
    {
        instance = loadInstance();
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay(48000.0, 512);
        }
    }

    ~PreparedInstance()
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

// The VST3 client stores a size field and a marker after the plug-in's own block. Damage there, or anywhere
// else, must neither crash the host nor stop the plug-in: every bit of the last 64 bytes is flipped in
// turn, then random bits elsewhere, then the state is cut at many lengths.
TEST(StateHost, DamagedComponentStatesLeaveThePluginRunning)
{
    PreparedInstance prepared;
    ASSERT_NE(prepared.instance, nullptr);
    auto& instance = *prepared.instance;

    const auto original = componentState(instance);
    const auto size = original.getSize();
    ASSERT_GT(size, 64u);

    ASSERT_EQ(juce::ByteOrder::littleEndianInt(original.getData()), juce::ByteOrder::littleEndianInt("VC2!"));

    auto check = [&](const juce::MemoryBlock& damaged, const juce::String& what)
    {
        restoreComponentState(instance, damaged);
        ASSERT_TRUE(processesFiniteAudio(instance)) << what;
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
    restoreComponentState(instance, original);
    EXPECT_EQ(componentState(instance), original);
}

TEST(StateHost, RandomBlobsLeaveThePluginRunning)
{
    PreparedInstance prepared;
    ASSERT_NE(prepared.instance, nullptr);
    auto& instance = *prepared.instance;
    const auto original = componentState(instance);

    juce::Random random(99);
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock blob(size_t(random.nextInt(4096)));
        random.fillBitsRandomly(blob.getData(), blob.getSize());
        // Some start like a real block, so that the plug-in's reader gets past the header.
        if (i % 2 == 0 && blob.getSize() >= 8)
            blob.copyFrom("VC2!", 0, 4);

        restoreComponentState(instance, blob);
        ASSERT_TRUE(processesFiniteAudio(instance)) << "component blob " << i;

        instance.setStateInformation(blob.getData(), int(blob.getSize()));
        ASSERT_TRUE(processesFiniteAudio(instance)) << "host blob " << i;
    }

    restoreComponentState(instance, original);
    EXPECT_EQ(componentState(instance), original);
}
