/*
 * Fixed design-space geometry and colours shared by the artwork and the editor: rectangles given
 * as x, y, width and height in design units, the twenty slot buttons as parallel position and
 * width arrays, and a named palette.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the editor places each picture, in units of the 1800 x 1200 design, and the
// palette every picture shares. The panel draws its plates and labels around these
// rectangles, so a control drawn from a strip lands on the well painted for it.
namespace tindra::art
{
using Rect = juce::Rectangle<float>;

// The width over the height is 1.5, the ratio behind the preview's height = width / 1.5.
constexpr int designWidth = 1800;
constexpr int designHeight = 1200;

namespace layout
{
// curveArea lies inside curveFrame: 45 units in from the left, about 29 down, 90 narrower and
// about 58 shorter.
inline const Rect curveFrame{451.0f, 228.0f, 900.0f, 581.0f};
inline const Rect curveArea{496.0f, 257.05f, 810.0f, 522.9f};

inline const Rect knobMorph{192.0f, 538.0f, 190.0f, 172.0f};
inline const Rect knobRate{1445.0f, 373.0f, 135.0f, 121.0f};
// The roller controls are wide and short, 242 by 74, unlike the two rotary knobs above.
inline const Rect knobIn{319.0f, 1034.0f, 242.0f, 74.0f};
inline const Rect knobMix{753.0f, 1034.0f, 240.0f, 74.0f};
inline const Rect knobOut{1186.0f, 1034.0f, 240.0f, 74.0f};

inline const Rect selSource{187.0f, 306.0f, 200.0f, 32.0f};
inline const Rect selDirection{187.0f, 382.0f, 200.0f, 32.0f};
inline const Rect selEasing{187.0f, 458.0f, 200.0f, 31.0f};
inline const Rect selFilter{764.0f, 929.0f, 272.0f, 41.0f};
inline const Rect selRate{1413.0f, 306.0f, 200.0f, 32.0f};

// Left edges of the twenty slot buttons, read together with slotW at the same index; neighbours
// are 46 or 47 units apart and widths are 40 or 41.
constexpr std::array<float, 20> slotX{440, 486, 532, 579,  625,  671,  718,  764,  810,  857,
                                      903, 949, 995, 1042, 1088, 1134, 1181, 1227, 1273, 1320};
constexpr std::array<float, 20> slotW{40, 41, 41, 40, 41, 41, 40, 41, 41, 40,
                                      40, 41, 41, 40, 41, 41, 40, 41, 41, 40};
constexpr float slotY = 872.0f;
constexpr float slotH = 41.0f;
// index must lie in 0..19; operator[] on std::array does no bounds check.
inline Rect slot(int index)
{
    return {slotX[(size_t)index], slotY, slotW[(size_t)index], slotH};
}

inline const Rect bypass{1445.0f, 770.0f, 41.0f, 27.0f};
inline const Rect meter{1504.0f, 623.0f, 17.0f, 110.0f};
inline const Rect analog{450.0f, 929.0f, 158.0f, 41.0f};
inline const Rect ledRow{263.0f, 874.0f, 1274.0f, 28.0f};

inline const Rect fieldQ{1088.0f, 929.0f, 130.0f, 41.0f};
inline const Rect fieldGain{1224.0f, 929.0f, 130.0f, 41.0f};
inline const Rect fieldIn{580.0f, 1045.0f, 79.0f, 35.0f};
inline const Rect fieldMix{1014.0f, 1045.0f, 79.0f, 35.0f};
inline const Rect fieldOut{1448.0f, 1045.0f, 79.0f, 35.0f};
inline const Rect fieldMorph{226.0f, 737.0f, 120.0f, 33.0f};
inline const Rect fieldRate{1452.0f, 520.0f, 117.0f, 33.0f};

// Each cover overlaps the control of the same name, as coverRateKnob at (1448, 372) lies over
// knobRate at (1445, 373).
inline const Rect coverSync{1405.0f, 276.0f, 216.0f, 66.0f};
inline const Rect coverRateKnob{1448.0f, 372.0f, 130.0f, 130.0f};
inline const Rect coverRateField{1446.0f, 515.0f, 128.0f, 68.0f};
inline const Rect coverMorphKnob{196.0f, 549.0f, 176.0f, 176.0f};

inline const Rect presetPrev{603.0f, 149.0f, 56.0f, 43.0f};
inline const Rect presetCombo{659.0f, 149.0f, 479.0f, 41.0f};
inline const Rect presetNext{1138.0f, 149.0f, 56.0f, 43.0f};
inline const Rect presetMenu{1470.0f, 112.0f, 80.0f, 56.0f};

// Columns and bands of the panel, centred on the controls they hold.
constexpr float leftColumnX = 287.0f;
// 287 + 1513 = 1800, so the two columns mirror each other about the centre line x = 900.
constexpr float rightColumnX = 1513.0f;
} // namespace layout

namespace palette
{
// Colours are written as 0xAARRGGBB, and every one here is fully opaque.
inline const juce::Colour green{0xff5ec96e};
inline const juce::Colour greenDeep{0xff2f7a3c};
inline const juce::Colour greenUnlit{0xff1b2a1f};
inline const juce::Colour fieldBox{0xff0c0e10};
inline const juce::Colour plot{0xff090b0e};

inline const juce::Colour body{0xff1f2227};
inline const juce::Colour bodyLow{0xff16181c};
inline const juce::Colour plate{0xff191b1f};
inline const juce::Colour well{0xff0d0f12};
inline const juce::Colour metalHigh{0xff4a5058};
inline const juce::Colour metalLow{0xff202328};

inline const juce::Colour label{0xffb4bcc6};
inline const juce::Colour heading{0xff6d7682};
inline const juce::Colour engraving{0xff3a4048};
inline const juce::Colour title{0xffe8ecf0};
} // namespace palette
} // namespace tindra::art
