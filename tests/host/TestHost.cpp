/*
 * Loads the built module through JUCE's own VST3 hosting classes. describeModule scans it,
 * loadInstance creates an instance from that description, and loadPreparedInstance also enables
 * its buses and prepares it. restoreComponentState wraps raw bytes in the XML a JUCE host keeps as
 * its state.
 */
#include "TestHost.h"

namespace tindra::host
{
juce::String modulePath()
{
    return TINDRA_VST3_PATH;
}

juce::PluginDescription describeModule()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, modulePath());
    // An empty description stands for failure; loadInstance checks it by name.
    return types.isEmpty() ? juce::PluginDescription{} : *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadInstance(double sampleRate, int blockSize)
{
    const auto description = describeModule();
    if (description.name.isEmpty())
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription(description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadPreparedInstance(double sampleRate, int blockSize)
{
    auto instance = loadInstance(sampleRate, blockSize);
    if (instance != nullptr)
    {
        // Buses are enabled first, so that preparation covers every channel.
        instance->enableAllBuses();
        instance->prepareToPlay(sampleRate, blockSize);
    }
    return instance;
}

void restoreComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& bytes)
{
    juce::XmlElement state("VST3PluginState");
    state.createNewChildElement("IComponent")->addTextElement(bytes.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(state, hostState);
    instance.setStateInformation(hostState.getData(), int(hostState.getSize()));
}
} // namespace tindra::host
