#include "engine/HFTindraAudioProcessor.h"

void HFTindraAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::ValueTree root("TINDRA_STATE");
    root.appendChild(apvts.copyState(), nullptr);

    if (auto xml = root.createXml())
        copyXmlToBinary(*xml, destData);
}

void HFTindraAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr)
        return;

    const auto root = juce::ValueTree::fromXml(*xml);
    const auto parameters = root.getChildWithName("PARAMETERS");
    if (parameters.isValid())
        apvts.replaceState(parameters);
}
