#include "editor/PresetManager.h"

#include "engine/HFTindraAudioProcessor.h"
#include "resources/presets/FactoryPresetBank.h"

#include <algorithm>

namespace
{
const juce::Identifier presetNameProperty{"presetName"};
}

PresetManager::PresetManager(HFTindraAudioProcessor& owner) : PresetManager(owner, juce::File()) {}

PresetManager::PresetManager(HFTindraAudioProcessor& owner, const juce::File& userFolder) : processor(owner)
{
    userPresetFolder = userFolder != juce::File()
                           ? userFolder
                           : juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                                 .getChildFile(makerName)
                                 .getChildFile(productName)
                                 .getChildFile("Presets");

    if (!userPresetFolder.isDirectory())
        userPresetFolder.createDirectory();

    scanPresets();
}

PresetManager::~PresetManager() = default;

void PresetManager::scanPresets()
{
    presets.clear();

    for (int i = 0; i < factoryPresetBankSize; ++i)
    {
        const juce::String fileName = BinaryData::originalFilenames[i];
        if (!fileName.endsWithIgnoreCase(presetExtension))
            continue;

        int size = 0;
        const char* data = BinaryData::getNamedResource(BinaryData::namedResourceList[i], size);
        const auto name = fileName.dropLastCharacters(presetExtension.length());
        if (data == nullptr || size <= 0 || name.isEmpty())
            continue;
        presets.push_back({name, {}, data, size});
    }

    // Natural order, ignoring case: the bank's numbers 001 to 250 put the factory presets in number order.
    std::stable_sort(presets.begin(), presets.end(),
                     [](const PresetEntry& a, const PresetEntry& b)
                     { return a.name.compareNatural(b.name) < 0; });

    if (userPresetFolder.isDirectory())
    {
        // Every file directly in the folder whose name ends in the extension in any letter case (JUCE's own
        // wildcard follows the file system's case rule), hidden ones too, ordered by path in upper case.
        auto files = userPresetFolder.findChildFiles(juce::File::findFiles, false, "*");
        files.removeIf([this](const juce::File& f)
                       { return !f.getFileName().endsWithIgnoreCase(presetExtension); });
        std::stable_sort(files.begin(), files.end(),
                         [](const juce::File& a, const juce::File& b)
                         { return a.getFullPathName().compareIgnoreCase(b.getFullPathName()) < 0; });

        for (const auto& file : files)
            presets.push_back({file.getFileNameWithoutExtension(), file, nullptr, 0});
    }

    currentPresetIndex = -1;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i].name == currentPresetName)
        {
            currentPresetIndex = int(i);
            break;
        }
    }
}

juce::StringArray PresetManager::getPresetNames() const
{
    juce::StringArray names;
    for (const auto& entry : presets)
        names.add(entry.name);
    return names;
}

void PresetManager::loadDefault()
{
    processor.resetToDefaults();
    currentPresetName = "Default";
    currentPresetIndex = -1;
    storeNameInState();
}

void PresetManager::loadPresetAt(int position)
{
    if (position >= 0 && position < int(presets.size()))
        loadEntry(position);
}

void PresetManager::loadPrevious()
{
    step(-1);
}

void PresetManager::loadNext()
{
    step(1);
}

void PresetManager::loadPresetFromFile(const juce::File& file)
{
    if (!file.hasFileExtension(presetExtension))
        return;

    juce::MemoryBlock bytes;
    if (!readPresetFile(file, bytes) ||
        !applyPreset(bytes.getData(), int(bytes.getSize()), file.getFileNameWithoutExtension()))
        return;

    currentPresetIndex = -1;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i].file != juce::File() &&
            presets[i].file.getFullPathName().equalsIgnoreCase(file.getFullPathName()))
        {
            currentPresetIndex = int(i);
            break;
        }
    }
}

void PresetManager::savePresetToFile(const juce::File& file)
{
    const auto target =
        file.hasFileExtension(presetExtension) ? file : file.withFileExtension(presetExtension);

    // Written before the name changes: the file holds the name that was current until now.
    juce::MemoryBlock block;
    processor.savePresetData(block);

    if (!target.replaceWithData(block.getData(), block.getSize()))
        return;

    currentPresetName = target.getFileNameWithoutExtension();
    storeNameInState();
    scanPresets();
}

bool PresetManager::readPresetFile(const juce::File& file, juce::MemoryBlock& bytes) const
{
    // The size is checked before anything is read, so a huge file or a device that never ends (a path the
    // user picked) is refused at once instead of read into memory.
    const auto size = file.getSize();
    if (!file.existsAsFile() || size > maxPresetFileSize)
        return false;

    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;

    bytes.setSize(size_t(size));
    return size == 0 || in.read(bytes.getData(), int(size)) == int(size);
}

bool PresetManager::applyPreset(const void* data, int size, const juce::String& name)
{
    const juce::ScopedLock lock(processor.stateLock);
    if (!processor.loadPresetData(data, size))
        return false;

    currentPresetName = name;
    storeNameInState();
    return true;
}

bool PresetManager::loadEntry(int position)
{
    const auto& entry = presets[size_t(position)];
    bool loaded = false;
    if (entry.data != nullptr)
    {
        loaded = applyPreset(entry.data, entry.size, entry.name);
    }
    else
    {
        juce::MemoryBlock bytes;
        loaded = readPresetFile(entry.file, bytes) &&
                 applyPreset(bytes.getData(), int(bytes.getSize()), entry.name);
    }

    if (loaded)
        currentPresetIndex = position;
    return loaded;
}

// Entries that do not load (a user file that vanished or holds no preset) are stepped over, each tried
// once, so that one broken file never stops the stepping.
void PresetManager::step(int direction)
{
    const int n = int(presets.size());
    if (n == 0)
    {
        loadDefault();
        return;
    }

    int position =
        currentPresetIndex < 0 ? (direction > 0 ? 0 : n - 1) : (currentPresetIndex + direction + n) % n;
    for (int tried = 0; tried < n; ++tried, position = (position + direction + n) % n)
        if (loadEntry(position))
            return;
}

void PresetManager::storeNameInState()
{
    const juce::ScopedLock lock(processor.stateLock);
    processor.apvts.state.setProperty(presetNameProperty, currentPresetName, nullptr);
}
