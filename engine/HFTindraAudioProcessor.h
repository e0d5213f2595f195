#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/MidiLearnManager.h"
#include "engine/MorphLfo.h"
#include "engine/Parameters.h"
#include "engine/SpectrumAnalyser.h"

#include <atomic>

// The plug-in's processor: one per plug-in instance, created by the format client.
//
// Threads: the message thread constructs, prepares (VST3 activation), edits and runs the timers; the
// host's audio thread runs processBlock inside the client's callback lock; state save and restore run on
// whichever thread the host asks from. The audio thread reads parameters only through the raw atomic
// values cached below and shares the morph position and the analyser ring through atomics.
class HFTindraAudioProcessor : public juce::AudioProcessor
{
public:
    HFTindraAudioProcessor();
    ~HFTindraAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The audio road of one block (or of one piece of an over-long block). offsetInHostBlock is where the
    // piece starts within the host's block, so that a tempo-locked morph sees the right musical position.
    void renderBlock(juce::AudioBuffer<float>& buffer, int offsetInHostBlock = 0);

    juce::AudioProcessorValueTreeState apvts;
    tindra::MorphLfo morphLfo;
    SpectrumAnalyser analyser;
    MidiLearnManager midiLearn{apvts};

    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> inputGainSmoothed;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoothed;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> mixSmoothed;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> morphSmoothed;

    // The morph position of the last block, stored before its filters run; read by the editor.
    std::atomic<float> currentMorphPosition{0.0f};

    std::atomic<float>* bypassParam = nullptr;
    std::atomic<float>* inputGainParam = nullptr;
    std::atomic<float>* outputGainParam = nullptr;
    std::atomic<float>* mixParam = nullptr;
    std::atomic<float>* morphParam = nullptr;

private:
    void applyMix(juce::AudioBuffer<float>& buffer, int dryChannels);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HFTindraAudioProcessor)
};
