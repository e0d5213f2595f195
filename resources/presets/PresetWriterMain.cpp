#include "engine/HFTindraAudioProcessor.h"
#include "resources/presets/FactoryPresetTable.h"

#include <cstdint>
#include <cstring>
#include <iostream>

// TindraPresetWriter <bank folder> <file list> <digest file> <number of presets>
//
// Writes every factory preset exactly as the plug-in writes a preset: a fresh processor is given the row
// through the calls the editor makes (parameter changes and filter edits), then savePresetData fills the
// file. The file list names the written files in number order, for JUCE's resource compiler; the digest
// changes whenever any byte of the bank does. Files are rewritten only when their bytes change, so an
// unchanged bank leaves everything after it untouched.

namespace
{
using namespace tindra;

void setParameter(HFTindraAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// The slots a preset leaves off keep the shapes of the default filter set, only switched off.
void applyPreset(HFTindraAudioProcessor& processor, const presets::FactoryPreset& preset)
{
    const auto& motion = preset.motion;
    setParameter(processor, ParamIds::morphSource, float(motion.source));
    if (motion.source == MorphSource::autoSync)
        setParameter(processor, ParamIds::morphRateSync, float(motion.syncRate));
    if (motion.source == MorphSource::autoFree)
        setParameter(processor, ParamIds::morphRateHz, motion.rateHz);
    setParameter(processor, ParamIds::morphDirection, float(motion.direction));
    setParameter(processor, ParamIds::morphEasing, float(motion.easing));

    for (int slot = 0; slot < FilterBank::numSlots; ++slot)
    {
        if (slot < int(preset.filters.size()))
        {
            const auto& filter = preset.filters[size_t(slot)];
            processor.setFilterType(slot, int(filter.type));
            processor.setFilterPoints(slot, filter.points);
            processor.setFilterAnalog(slot, true);
            processor.setFilterEnabled(slot, true);
        }
        else
        {
            processor.setFilterEnabled(slot, false);
        }
    }
}

bool writeIfChanged(const juce::File& file, const void* data, size_t size)
{
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing.getSize() == size &&
        (size == 0 || std::memcmp(existing.getData(), data, size) == 0))
        return true;
    return file.replaceWithData(data, size);
}

// FNV-1a over every written byte, for the digest file.
void addToDigest(std::uint64_t& digest, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        digest = (digest ^ bytes[i]) * 0x100000001b3ull;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
    {
        std::cerr
            << "usage: TindraPresetWriter <bank folder> <file list> <digest file> <number of presets>\n";
        return 2;
    }

    // Processors start message-thread timers.
    juce::ScopedJuceInitialiser_GUI juceInit;

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto folder = here.getChildFile(juce::String::fromUTF8(argv[1]));
    const auto listFile = here.getChildFile(juce::String::fromUTF8(argv[2]));
    const auto digestFile = here.getChildFile(juce::String::fromUTF8(argv[3]));
    const int expectedCount = juce::String(argv[4]).getIntValue();

    const auto& bank = presets::factoryPresets();
    if (int(bank.size()) != expectedCount)
    {
        std::cerr << "the preset table has " << bank.size() << " presets, the build expects " << expectedCount
                  << "\n";
        return 1;
    }
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::String list;
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const auto& preset : bank)
    {
        HFTindraAudioProcessor processor;
        applyPreset(processor, preset);

        juce::MemoryBlock block;
        processor.savePresetData(block);

        const auto file = folder.getChildFile(juce::String(preset.name) + ".tndr");
        if (!writeIfChanged(file, block.getData(), block.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        // Relative to the build folder ("./" marks it so for juce::File), with forward slashes: the resource
        // compiler always runs on the build machine, which may not be the system this writer runs on (a cross
        // build runs it through an emulator).
        list << "./" << file.getRelativePathFrom(here).replaceCharacter('\\', '/') << "\n";
        addToDigest(digest, preset.name, std::strlen(preset.name));
        addToDigest(digest, block.getData(), block.getSize());
    }

    const auto listText = list.toStdString();
    const auto digestText = juce::String::toHexString(juce::int64(digest)).toStdString() + "\n";
    if (!writeIfChanged(listFile, listText.data(), listText.size()) ||
        !writeIfChanged(digestFile, digestText.data(), digestText.size()))
    {
        std::cerr << "cannot write " << listFile.getFullPathName() << " or " << digestFile.getFullPathName()
                  << "\n";
        return 1;
    }
    return 0;
}
