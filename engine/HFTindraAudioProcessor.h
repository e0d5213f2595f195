#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/FilterBank.h"
#include "engine/FilterDef.h"
#include "engine/MidiLearnManager.h"
#include "engine/MorphLfo.h"
#include "engine/Parameters.h"
#include "engine/SnapshotHandOff.h"
#include "engine/SpectrumAnalyser.h"

#include <atomic>
#include <memory>
#include <vector>

// The plug-in's processor: one per plug-in instance, created by the format client.
//
// Threads: the message thread constructs, prepares (VST3 activation), edits and runs the timers; the
// host's audio thread runs processBlock inside the client's callback lock; state save and restore run on
// whichever thread the host asks from. The audio thread reads parameters only through the raw atomic
// values cached below, the filter definitions only through the snapshot hand-off, shares the
// morph position and the analyser ring through atomics, and hands MIDI to the MIDI-learn manager, which
// passes values to the message thread through its lock-free queue.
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
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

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

    // The whole state (parameters with the MIDI mappings, and "PATHS") as JUCE's binary XML block, and its
    // restore. Both run on whichever thread the host asks from, under stateLock.
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The audio road of one block (or of one piece of an over-long block). offsetInHostBlock is where the
    // piece starts within the host's block, so that a tempo-locked morph sees the right musical position.
    void renderBlock(juce::AudioBuffer<float>& buffer, int offsetInHostBlock = 0);

    // The filter-definition model. normalisePaths brings "PATHS" to 20 filters without publishing;
    // publishFilterDefs parses "PATHS" into a new snapshot and swaps it in; resetPathsToDefault installs
    // the default filter set; resetToDefaults also sets every parameter to its default.
    void normalisePaths();
    void publishFilterDefs();
    void resetPathsToDefault();
    void resetToDefaults();

    // Filter edits from the editor (message thread). Each changes "PATHS" and publishes; an edit that
    // names a missing filter or point does nothing. getFilterPointAtMorph reads only the snapshot and the
    // morph position, on any thread.
    tindra::FilterPoint getFilterPointAtMorph(int filterIndex) const;
    void setFilterGain(int filterIndex, float gainDb);
    void setFilterQ(int filterIndex, float q);
    void setFilterAnalog(int filterIndex, bool analog);
    void setFilterEnabled(int filterIndex, bool on);
    void setFilterType(int filterIndex, int type);
    void removeFilterPoint(int filterIndex, int pointIndex);
    void setFilterPoints(int filterIndex, const std::vector<tindra::FilterPoint>& points);
    void moveFilterPoint(int filterIndex, int pointIndex, const tindra::FilterPoint& point);
    int addFilterWithPoint(const tindra::FilterPoint& point);

    // Preset data: the state block without the MIDI mappings. loadPresetData keeps the mappings in force
    // and returns true when it applied the block (a readable block carrying parameters or filter paths);
    // a refused block changes nothing. reloadMidiMappings has the MIDI-learn manager read its mappings
    // from the parameter state again.
    void savePresetData(juce::MemoryBlock& destData);
    bool loadPresetData(const void* data, int sizeInBytes);
    void reloadMidiMappings();

    // Serialises every writer of "PATHS": the edits, the default set and the state and preset loads hold
    // it while they change the tree and publish, and a state save holds it while it copies the tree, so a
    // host-thread save or restore never overlaps a message-thread edit. Recursive, declared first so it
    // is destroyed last. The audio thread never takes it: it only atomic-loads the snapshot. The state
    // operations take the MIDI-learn manager's mappingLock inside this one, never the other way round;
    // other writers of the parameter state's tree (the preset name) hold this lock too.
    juce::CriticalSection stateLock;

    juce::AudioProcessorValueTreeState apvts;
    tindra::FilterBank filterBank;
    tindra::MorphLfo morphLfo;
    SpectrumAnalyser analyser;
    MidiLearnManager midiLearn{apvts};

    // The source of every snapshot: exactly 20 "FILTER" children after normalisation.
    juce::ValueTree paths{tindra::PathIds::paths};

    // The published snapshot: replaced whole with std::atomic_store, read with std::atomic_load, never
    // changed in place. Null only while the constructor runs.
    std::shared_ptr<const std::vector<tindra::FilterDef>> filterDefs;

    // The same snapshots as they reach the audio thread: without the lock that the atomic shared-pointer
    // functions take and without the audio thread ever freeing one. Published together with filterDefs,
    // under stateLock.
    tindra::SnapshotHandOff snapshotHandOff;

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
    juce::ValueTree findFilter(int filterIndex) const;
    void setFilterProperty(int filterIndex, const juce::Identifier& name, const juce::var& value);
    void applyMix(juce::AudioBuffer<float>& buffer, int dryChannels);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HFTindraAudioProcessor)
};
