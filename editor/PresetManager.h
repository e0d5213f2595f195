#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class HFTindraAudioProcessor;

// The preset list of the preset bar and every preset action: the factory presets compiled into the
// plug-in, then the user's preset files; loading by list position, by stepping, or from any file; the
// default preset; saving the current state as a preset file. The current preset's name is kept in the
// parameter state as "presetName", so that a new editor and a reloaded project show it again.
//
// Message thread only. Presets reach the engine only through the processor's preset functions; a load
// and the name it stores happen under the processor's stateLock, so a host that saves the state on
// another thread sees a preset together with its own name.
//
// A preset that cannot be read, or that is no preset block, changes nothing here either: the current
// name and position stay, and the list steps over it.
class PresetManager
{
public:
    struct PresetEntry
    {
        juce::String name;
        juce::File file;            // user presets
        const char* data = nullptr; // factory presets: the embedded block, never copied
        int size = 0;
    };

    explicit PresetManager(HFTindraAudioProcessor& processor);
    // With another user preset folder than the one in the user's application-data folder (tests use a
    // temporary one); an empty File means that one.
    PresetManager(HFTindraAudioProcessor& processor, const juce::File& userFolder);
    ~PresetManager();

    // Rebuilds the list (factory presets in number order, then the user folder's preset files ordered
    // by path) and finds the current preset in it by name.
    void scanPresets();
    juce::StringArray getPresetNames() const;

    void loadDefault();
    // Does nothing for a position outside the list.
    void loadPresetAt(int position);
    // Step through the list, wrapping around; from no current entry, previous goes to the last entry and
    // next to the first. With an empty list both load the default.
    void loadPrevious();
    void loadNext();
    // Files without the preset extension are ignored.
    void loadPresetFromFile(const juce::File& file);
    // Gives the file the preset extension when it has another or none, writes the current state and
    // rescans. A failed write changes nothing.
    void savePresetToFile(const juce::File& file);

    // Larger files are not taken for presets: the plug-in writes a few kilobytes at most.
    static constexpr juce::int64 maxPresetFileSize = 16 * 1024 * 1024;

    HFTindraAudioProcessor& processor;
    juce::String makerName{"Hollowfen"};
    juce::String productName{"Tindra"};
    juce::String presetExtension{".tndr"};
    juce::File userPresetFolder;
    std::vector<PresetEntry> presets;
    juce::String currentPresetName{"Default"};
    int currentPresetIndex = -1;

private:
    bool readPresetFile(const juce::File& file, juce::MemoryBlock& bytes) const;
    bool applyPreset(const void* data, int size, const juce::String& name);
    bool loadEntry(int position);
    void step(int direction);
    void storeNameInState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManager)
};
