#pragma once

#include "resources/presets/FactoryPresetBank.h"
#include "resources/presets/FactoryPresetTable.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace tindra::test
{
// One resource of the compiled bank, found through its identifier as the preset manager finds it.
struct BankResource
{
    juce::String identifier;
    juce::String fileName;
    const char* data = nullptr;
    int size = 0;
};

inline std::vector<BankResource> bankResources()
{
    std::vector<BankResource> resources;
    for (int i = 0; i < factoryPresetBankSize; ++i)
    {
        BankResource r{BinaryData::namedResourceList[i], BinaryData::originalFilenames[i]};
        r.data = BinaryData::getNamedResource(BinaryData::namedResourceList[i], r.size);
        resources.push_back(r);
    }
    return resources;
}

// The XML text of a resource, without the 8-byte header and the final zero.
inline juce::String bankText(const BankResource& r)
{
    return r.size > 9 ? juce::String::fromUTF8(r.data + 8, r.size - 9) : juce::String();
}

inline std::unique_ptr<juce::XmlElement> bankXml(const BankResource& r)
{
    return juce::parseXML(bankText(r));
}

// The "value" text of a parameter's entry in a parsed preset, or "(none)".
inline juce::String paramText(const juce::XmlElement& root, const char* id)
{
    if (const auto* parameters = root.getChildByName("PARAMETERS"))
        if (const auto* entry = parameters->getChildByAttribute("id", id))
            return entry->getStringAttribute("value", "(none)");
    return "(none)";
}

inline int paramIndex(const juce::XmlElement& root, const char* id)
{
    return juce::roundToInt(paramText(root, id).getDoubleValue());
}

inline std::vector<const juce::XmlElement*> filterElements(const juce::XmlElement& root)
{
    std::vector<const juce::XmlElement*> filters;
    if (const auto* paths = root.getChildByName("PATHS"))
        for (const auto* filter : paths->getChildWithTagNameIterator("FILTER"))
            filters.push_back(filter);
    return filters;
}
} // namespace tindra::test
