#pragma once

namespace tindra
{
// The filter shapes, numbered as they are stored in "PATHS" and in FilterDef::type. A type travels as a
// plain int and is never checked: the coefficient designs give every value outside 1..6 a bell's
// coefficients.
enum class FilterType : int
{
    bell = 0,
    lowShelf = 1,
    highShelf = 2,
    lowPass = 3,
    highPass = 4,
    bandPass = 5,
    notch = 6
};

// Low pass, high pass, band pass and notch: the types whose response the gain does not shape. The analog
// mode drives them by a fixed amount, and the curve display draws their points on the 0 dB line, where a
// drag moves only their frequency. Every value above notch counts with them (although its coefficients are
// a bell's); the bell, the shelves and every value below them follow their gain.
constexpr bool isGainlessType(int type)
{
    return type > static_cast<int>(FilterType::highShelf);
}
} // namespace tindra
