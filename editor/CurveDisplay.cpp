#include "editor/CurveDisplay.h"
#include "engine/HFTindraAudioProcessor.h"

namespace tindra
{
CurveDisplay::CurveDisplay(HFTindraAudioProcessor& processorToShow) : processor(processorToShow)
{
    startTimer(33);
}

CurveDisplay::~CurveDisplay()
{
    stopTimer();
}

void CurveDisplay::timerCallback() {}
} // namespace tindra
