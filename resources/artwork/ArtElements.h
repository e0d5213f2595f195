#pragma once

#include "ArtLayout.h"

// Drawing entry points of each picture family; every function draws one frame into an
// area given in design units.
namespace tindra::art
{
juce::Image drawBasePanel();
juce::Image drawShadowOverlay();

// Printed texts of the panel: product, maker, section headings and control labels.
void drawPanelLabels(juce::Graphics& g);

struct RotaryGeometry
{
    juce::Point<float> centre; // relative to the frame's top-left corner
    float radius = 0.0f;       // radius of the value ring
};
RotaryGeometry morphKnobGeometry();
RotaryGeometry rateKnobGeometry();
// Sweep of every rotary control, in radians clockwise from twelve o'clock.
constexpr float rotaryStart = -2.35619449f;
constexpr float rotaryEnd = 2.35619449f;

void drawRotaryKnob(juce::Graphics& g, Rect area, const RotaryGeometry& geometry, float proportion);
void drawRotaryScale(juce::Graphics& g, juce::Point<float> centre, float radius, int ticks);

// Wide controls: a thumb-wheel that rolls with vertical drags, with a value bar above it.
void drawRoller(juce::Graphics& g, Rect area, float proportion, bool bipolar);

void drawSlotButton(juce::Graphics& g, Rect area, int number, bool lit);
void drawBypassButton(juce::Graphics& g, Rect area, bool lit);
void drawLedRow(juce::Graphics& g, Rect area, bool lit);
void drawPositionMeter(juce::Graphics& g, Rect area, float position);

void drawSelectorFace(juce::Graphics& g, Rect area);
} // namespace tindra::art
