/*
 * Sets up the processor around the host's audio calls. The constructor builds the parameter state
 * and caches atomic parameter links. prepareToPlay then sizes the dry buffer, sets the filter bank
 * and morph LFO to the sample rate, links the LFO to its parameters and snaps the smoothers to
 * current values. processBlock renders only once prepareToPlay has given the dry buffer a nonzero
 * length, so the LFO's parameter links, null until then, are never read before preparation.
 */
#include "engine/HFTindraAudioProcessor.h"
#include "editor/HFTindraAudioProcessorEditor.h"

HFTindraAudioProcessor::HFTindraAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      apvts(*this, nullptr, "PARAMETERS", createParameterLayout())
{
    using namespace tindra;
    bypassParam = apvts.getRawParameterValue(ParamIds::bypass);
    inputGainParam = apvts.getRawParameterValue(ParamIds::inGain);
    outputGainParam = apvts.getRawParameterValue(ParamIds::outGain);
    mixParam = apvts.getRawParameterValue(ParamIds::mix);
    morphParam = apvts.getRawParameterValue(ParamIds::morph);

    // Last: the default filter set, which publishes the first snapshot.
    resetPathsToDefault();
}

HFTindraAudioProcessor::~HFTindraAudioProcessor() = default;

const juce::String HFTindraAudioProcessor::getName() const
{
    return "Tindrascope";
}

void HFTindraAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    using namespace tindra;
    setLatencySamples(0);

    filterBank.sampleRate = sampleRate;
    filterBank.reset();

    morphLfo.sampleRate = sampleRate;
    morphLfo.phase = 0.0f;
    morphLfo.sourceParam = apvts.getRawParameterValue(ParamIds::morphSource);
    morphLfo.syncRateParam = apvts.getRawParameterValue(ParamIds::morphRateSync);
    morphLfo.rateHzParam = apvts.getRawParameterValue(ParamIds::morphRateHz);
    morphLfo.directionParam = apvts.getRawParameterValue(ParamIds::morphDirection);
    morphLfo.easingParam = apvts.getRawParameterValue(ParamIds::morphEasing);

    // At least one channel and never a negative length, keeping existing memory when it is large
    // enough; a zero maximum leaves processBlock on its pass-through path.
    dryBuffer.setSize(juce::jmax(getTotalNumOutputChannels(), 1),
                      juce::jmax(maximumExpectedSamplesPerBlock, 0), false, false, true);

    for (auto* smoother : {&inputGainSmoothed, &outputGainSmoothed, &mixSmoothed, &morphSmoothed})
        smoother->reset(sampleRate, 0.02);

    // Set without a ramp, so the first block starts at the parameter values rather than gliding
    // from stale ones; mix becomes a 0..1 share, e.g. 100 % becomes 1.0.
    inputGainSmoothed.setCurrentAndTargetValue(juce::Decibels::decibelsToGain(inputGainParam->load()));
    outputGainSmoothed.setCurrentAndTargetValue(juce::Decibels::decibelsToGain(outputGainParam->load()));
    mixSmoothed.setCurrentAndTargetValue(mixParam->load() * 0.01f);
    morphSmoothed.setCurrentAndTargetValue(morphParam->load());
}

void HFTindraAudioProcessor::reset()
{
    filterBank.reset();
    morphLfo.phase = 0.0f;
    // The morph smoother is not snapped here, so a morph glide in progress carries on.
    for (auto* smoother : {&inputGainSmoothed, &outputGainSmoothed, &mixSmoothed})
        smoother->setCurrentAndTargetValue(smoother->getTargetValue());
}

void HFTindraAudioProcessor::releaseResources()
{
    filterBank.reset();
}

bool HFTindraAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    // Input must match output: mono to mono or stereo to stereo only.
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorEditor* HFTindraAudioProcessor::createEditor()
{
    return new HFTindraAudioProcessorEditor(*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HFTindraAudioProcessor();
}
