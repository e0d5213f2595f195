/*
 * Repaints every 33 ms and draws the strip frame for the processor's current morph position,
 * mapped as the knobs are: round((frameCount − 1) × position) + 1, so position 0 shows frame 1 and
 * position 1 shows the last frame. The destructor stops the timer.
 */
#include "editor/FilmPositionMeter.h"
#include "editor/FilmStrip.h"
#include "engine/HFTindraAudioProcessor.h"

namespace tindra
{
FilmPositionMeter::FilmPositionMeter(HFTindraAudioProcessor& processorToShow) : processor(processorToShow)
{
    startTimer(33);
}

FilmPositionMeter::~FilmPositionMeter()
{
    stopTimer();
}

void FilmPositionMeter::paint(juce::Graphics& g)
{
    if (strip == nullptr)
        return;

    const float position = processor.currentMorphPosition.load();
    const int frame = juce::roundToInt(float(strip->frameCount - 1) * position) + 1;
    strip->drawFrame(g, frame, getLocalBounds().toFloat());
}

void FilmPositionMeter::timerCallback()
{
    repaint();
}
} // namespace tindra
