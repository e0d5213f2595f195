#pragma once

#include "engine/HFTindraAudioProcessor.h"
#include "tests/AudioProcessorTestHelpers.h"

#include <cctype>
#include <iterator>
#include <string>

namespace tindra::test
{
// Every filter type, in the order of their stored values.
inline constexpr FilterType allFilterTypes[] = {
    FilterType::bell,     FilterType::lowShelf, FilterType::highShelf, FilterType::lowPass,
    FilterType::highPass, FilterType::bandPass, FilterType::notch};
inline constexpr int numFilterTypes = static_cast<int>(std::size(allFilterTypes));

// Sets a parameter through the same call hosts and the editor use, in the parameter's own unit.
inline void setParam(HFTindraAudioProcessor& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(value));
}

inline float paramValue(HFTindraAudioProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue(id)->load();
}

// A case name for a parameterised test, made from a sentence: words joined by underscores, every other
// character dropped, except that a sign in front of a number is spelt out ("returns -1" gives
// "returns_minus1"), so that a failure names its case and two cases never share a name.
inline std::string testCaseName(const std::string& sentence)
{
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < sentence.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(sentence[i]);
        const bool sign = (c == '-' || c == '+') && i + 1 < sentence.size() &&
                          std::isdigit(static_cast<unsigned char>(sentence[i + 1])) &&
                          (i == 0 || !std::isalnum(static_cast<unsigned char>(sentence[i - 1])));
        if (!std::isalnum(c) && !sign)
        {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        if (sign)
            name += c == '-' ? "minus" : "plus";
        else
            name += static_cast<char>(c);
    }
    return name;
}

} // namespace tindra::test
