#pragma once

#include "tests/AudioProcessorTestHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tindra::host
{
// The built plug-in module, as a host finds and loads it.
juce::String modulePath();

// Scans the module the way a DAW does and returns its description (empty name when nothing was found).
juce::PluginDescription describeModule();

// A new instance of the module at the given rate and block size, created as a DAW does on its message
// thread; null when it cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadInstance(double sampleRate = 48000.0, int blockSize = 512);

// A new instance with every bus enabled and prepared at the given rate and block size, as a DAW has it before
// it plays; null when it cannot be loaded. Deleting it releases it.
std::unique_ptr<juce::AudioPluginInstance> loadPreparedInstance(double sampleRate = 48000.0,
                                                                int blockSize = 512);

// The host-side parameters by name.
using test::findParameter;
using test::setParameter;

// Hands these bytes to the component's setState, through the host's own restore path (JUCE's host keeps
// the component's state base64-encoded inside its own XML).
void restoreComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& bytes);

// The steady-state gain in dB on channel 0, measured as the unit tests measure the engine's processor.
using test::measureGainDb;
} // namespace tindra::host
