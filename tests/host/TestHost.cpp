#include "TestHost.h"

#include <cmath>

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

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* param : instance.getParameters())
        if (param->getName(100) == name)
            return param;
    return nullptr;
}

void restoreComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& bytes)
{
    juce::XmlElement state("VST3PluginState");
    state.createNewChildElement("IComponent")->addTextElement(bytes.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(state, hostState);
    instance.setStateInformation(hostState.getData(), int(hostState.getSize()));
}

double measureGainDb(juce::AudioPluginInstance& instance, double freq, double sampleRate, int blockSize,
                     float amplitude)
{
    const int settleBlocks = 200, measureBlocks = 40;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    double inSum = 0.0, outSum = 0.0;
    long long pos = 0;

    for (int b = 0; b < settleBlocks + measureBlocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto v = amplitude * static_cast<float>(
                                           std::sin(6.283185307179586 * freq * double(pos + i) / sampleRate));
            buffer.setSample(0, i, v);
            buffer.setSample(1, i, v);
            if (b >= settleBlocks)
                inSum += double(v) * v;
        }
        instance.processBlock(buffer, midi);
        if (b >= settleBlocks)
            for (int i = 0; i < blockSize; ++i)
                outSum += double(buffer.getSample(0, i)) * buffer.getSample(0, i);
        pos += blockSize;
    }
    return 10.0 * std::log10(outSum / inSum);
}
} // namespace tindra::host
