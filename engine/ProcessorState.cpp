#include "engine/HFTindraAudioProcessor.h"
#include "engine/StateBlock.h"

#include <cmath>

namespace
{
const juce::Identifier stateType{"TINDRA_STATE"};
const juce::Identifier parametersType{"PARAMETERS"};
const juce::Identifier mappingsType{"MIDI_MAPPINGS"};
const juce::Identifier paramType{"PARAM"};
const juce::Identifier valueProperty{"value"};

// JUCE reads numbers from text with int arithmetic that overflows, which is undefined behaviour: an int by
// negating the unsigned value of its digits (-2147483648, and every text that wraps to it), a double by
// accumulating its exponent digits (more than nine of them). These texts read as nothing sensible anyway.
bool textBreaksJuceIntReader(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p != '-')
        return false;
    ++p;
    juce::uint32 digits = 0;
    for (auto c = p.getAndAdvance(); c >= '0' && c <= '9'; c = p.getAndAdvance())
        digits = digits * 10u + juce::uint32(c - '0');
    return digits == 0x80000000u;
}

bool textBreaksJuceDoubleReader(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;
    while (p.isDigit() || *p == '.')
        ++p;
    if (*p != 'e' && *p != 'E')
        return false;
    ++p;
    if (*p == '-' || *p == '+')
        ++p;
    while (*p == '0')
        ++p;
    int digits = 0;
    for (; p.isDigit(); ++p)
        ++digits;
    return digits > 9;
}

// Properties read as numbers whose text cannot be read safely are treated as missing: they take their
// defaults.
void dropUnreadableNumbers(juce::ValueTree node, std::initializer_list<const char*> ints,
                           std::initializer_list<const char*> doubles)
{
    for (const auto* name : ints)
        if (const auto& value = node.getProperty(name); value.isString() && textBreaksJuceIntReader(value))
            node.removeProperty(name, nullptr);

    for (const auto* name : doubles)
        if (const auto& value = node.getProperty(name); value.isString() && textBreaksJuceDoubleReader(value))
            node.removeProperty(name, nullptr);
}

// JUCE's parameter state gives a parameter that has no entry in a replacing tree its default value. A
// block that lists only some parameters must change only those, so the others get entries holding their
// current values, appended where the parameter state would append them.
void addMissingEntries(juce::ValueTree& parameters, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* parameter : apvts.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        if (ranged == nullptr || parameters.getChildWithProperty("id", ranged->paramID).isValid())
            continue;
        juce::ValueTree entry(paramType);
        entry.setProperty("id", ranged->paramID, nullptr);
        entry.setProperty(valueProperty, apvts.getRawParameterValue(ranged->paramID)->load(), nullptr);
        parameters.appendChild(entry, nullptr);
    }
}

// A block read and checked, ready to apply; a part the block does not carry stays invalid.
struct StateParts
{
    bool readable = false;
    juce::ValueTree parameters;
    juce::ValueTree paths;
};

// Reads everything and prepares copies before anything is applied, so that a block is taken whole or
// not at all.
StateParts readStateParts(const void* data, int sizeInBytes)
{
    StateParts parts;
    const auto xml = tindra::readStateBlock(data, sizeInBytes);
    if (xml == nullptr)
        return parts;
    parts.readable = true;

    const auto root = juce::ValueTree::fromXml(*xml);

    if (const auto parameters = root.getChildWithName(parametersType); parameters.isValid())
    {
        parts.parameters = parameters.createCopy();

        // The parameter state takes a value from every child that names a parameter, whatever its type. A
        // value that is not a finite number would reach the parameter as NaN or make JUCE round an infinity
        // to an int; the parameter takes its default instead, as for an entry without a value.
        for (auto entry : parts.parameters)
        {
            dropUnreadableNumbers(entry, {}, {"value"});
            if (entry.hasProperty(valueProperty) &&
                !std::isfinite(static_cast<double>(entry.getProperty(valueProperty))))
                entry.removeProperty(valueProperty, nullptr);
        }
        // A damaged or hand-edited block may hold more than one mapping list. The first is the one that is
        // read, so the others go: the state then holds one list, and a save writes back what was read.
        const auto firstList = parts.parameters.getChildWithName(mappingsType);
        for (int i = parts.parameters.getNumChildren(); --i >= 0;)
            if (const auto child = parts.parameters.getChild(i);
                child.hasType(mappingsType) && child != firstList)
                parts.parameters.removeChild(i, nullptr);
        for (auto map : firstList)
            dropUnreadableNumbers(map, {"cc", "ch"}, {});
    }

    if (const auto paths = root.getChildWithName(tindra::PathIds::paths); paths.isValid())
    {
        // Only the first 20 children survive normalisation, so only those are copied.
        parts.paths = juce::ValueTree(tindra::PathIds::paths);
        parts.paths.copyPropertiesFrom(paths, nullptr);
        for (int i = 0; i < juce::jmin(paths.getNumChildren(), tindra::FilterBank::numSlots); ++i)
        {
            auto filter = paths.getChild(i).createCopy();
            dropUnreadableNumbers(filter, {"on", "analog", "type"}, {});
            for (auto point : filter)
                dropUnreadableNumbers(point, {}, {"freq", "gain", "q"});
            parts.paths.appendChild(filter, nullptr);
        }
    }
    return parts;
}

// Parameters, then mappings, then filter paths, each only when the block carries it; under the state lock,
// so that no edit or save on another thread sees the processor between two of these steps.
void applyStateParts(HFTindraAudioProcessor& p, StateParts& parts, bool keepMappings)
{
    const juce::ScopedLock lock(p.stateLock);
    if (parts.parameters.isValid())
    {
        const juce::ScopedLock mappings(p.midiLearn.mappingLock);

        // A preset keeps the mappings in force. Only when the parameter state has no list yet does a list
        // inside the preset come in with it.
        if (const auto current = p.apvts.state.getChildWithName(mappingsType);
            keepMappings && current.isValid())
        {
            parts.parameters.removeChild(parts.parameters.getChildWithName(mappingsType), nullptr);
            parts.parameters.appendChild(current.createCopy(), nullptr);
        }
        addMissingEntries(parts.parameters, p.apvts);
        p.apvts.replaceState(parts.parameters);
        p.reloadMidiMappings();
    }

    if (parts.paths.isValid())
    {
        p.paths = parts.paths;
        p.normalisePaths();
        p.publishFilterDefs();
    }
}
} // namespace

void HFTindraAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::ValueTree root(stateType);
    {
        const juce::ScopedLock lock(stateLock);
        const juce::ScopedLock mappings(midiLearn.mappingLock);
        midiLearn.saveToState();
        root.appendChild(apvts.copyState(), nullptr);
        root.appendChild(paths.createCopy(), nullptr);
    }

    if (const auto xml = root.createXml())
        copyXmlToBinary(*xml, destData);
}

void HFTindraAudioProcessor::savePresetData(juce::MemoryBlock& destData)
{
    juce::ValueTree root(stateType);
    {
        const juce::ScopedLock lock(stateLock);
        const juce::ScopedLock mappings(midiLearn.mappingLock);
        auto parameters = apvts.copyState();
        parameters.removeChild(parameters.getChildWithName(mappingsType), nullptr);
        root.appendChild(parameters, nullptr);
        root.appendChild(paths.createCopy(), nullptr);
    }

    if (const auto xml = root.createXml())
        copyXmlToBinary(*xml, destData);
}

void HFTindraAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto parts = readStateParts(data, sizeInBytes);
    if (parts.readable)
        applyStateParts(*this, parts, false);
}

bool HFTindraAudioProcessor::loadPresetData(const void* data, int sizeInBytes)
{
    auto parts = readStateParts(data, sizeInBytes);
    if (!parts.readable || (!parts.parameters.isValid() && !parts.paths.isValid()))
        return false;

    applyStateParts(*this, parts, true);
    return true;
}

void HFTindraAudioProcessor::reloadMidiMappings()
{
    midiLearn.loadFromState();
}
