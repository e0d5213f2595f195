#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tindra::art
{
// Reads the pictures from folder and paints them as the editor's window would at the
// given width (height = width / 1.5): background, lit rail, light layer, one frame of
// every strip in its rectangle, with the texts, value boxes and dimming covers that the
// controls draw in code over them, for morph source 0 (manual), 1 (sync) or 2 (free).
// Writes the result to out as PNG.
bool writeFacePreview(const juce::File& folder, const juce::File& out, int width, int source);
} // namespace tindra::art
