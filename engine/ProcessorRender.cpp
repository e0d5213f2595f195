#include "engine/HFTindraAudioProcessor.h"
#include "engine/SampleGuard.h"

#include <cmath>

namespace
{
void zeroNonFiniteSamples(juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        tindra::zeroNonFinite(buffer.getWritePointer(ch), buffer.getNumSamples());
}
} // namespace

void HFTindraAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midiLearn.processMidi(midi);

    const int numSamples = buffer.getNumSamples();
    const int maxPiece = dryBuffer.getNumSamples();

    // Never prepared: nothing is sized for this block, so it passes unchanged but for non-finite samples.
    if (maxPiece == 0)
    {
        zeroNonFiniteSamples(buffer);
        return;
    }

    if (numSamples <= maxPiece)
    {
        renderBlock(buffer);
        return;
    }

    // A block longer than the prepared size is rendered in pieces that fit the dry buffer. The piece
    // buffers refer to the host's memory and use the buffer's built-in channel table, so nothing is
    // allocated.
    for (int start = 0; start < numSamples; start += maxPiece)
    {
        juce::AudioBuffer<float> piece(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       juce::jmin(maxPiece, numSamples - start));
        renderBlock(piece, start);
    }
}

void HFTindraAudioProcessor::renderBlock(juce::AudioBuffer<float>& buffer, int offsetInHostBlock)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int numOutputs = juce::jmin(getTotalNumOutputChannels(), numChannels);

    for (int ch = getTotalNumInputChannels(); ch < numOutputs; ++ch)
        buffer.clear(ch, 0, numSamples);

    const bool hold = bypassParam->load() > 0.5f;
    const int dryChannels = juce::jmin(dryBuffer.getNumChannels(), numChannels);

    inputGainSmoothed.setTargetValue(juce::Decibels::decibelsToGain(inputGainParam->load()));
    inputGainSmoothed.skip(numSamples);
    // A non-finite input sample is read as silence, on the dry path as on the filters'.
    for (int ch = 0; ch < numOutputs; ++ch)
        tindra::scaleZeroingNonFinite(buffer.getWritePointer(ch), numSamples,
                                      inputGainSmoothed.getCurrentValue());

    // Transport. Values a host leaves out, or gives as non-finite numbers, take the defaults. A piece of an
    // over-long block starts later in the host's time, at the prepared sample rate (a host that only
    // prepared the processor has told the base class no rate).
    double tempo = 120.0, ppqPosition = -1.0;
    bool playing = false;
    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite(*bpm))
                tempo = *bpm;
            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite(*ppq))
                ppqPosition = *ppq + offsetInHostBlock / juce::jmax(morphLfo.sampleRate, 1.0) * tempo / 60.0;
            playing = position->getIsPlaying();
        }
    }

    morphSmoothed.setTargetValue(
        morphLfo.next(morphParam->load(), tempo, ppqPosition, playing, numSamples, hold));
    morphSmoothed.skip(numSamples);
    const float morph = morphSmoothed.getCurrentValue();
    currentMorphPosition.store(morph);

    for (int ch = 0; ch < dryChannels; ++ch)
        dryBuffer.copyFrom(ch, 0, buffer, ch, 0, numSamples);

    // The snapshot is taken once, so the whole block runs one set of definitions; an edit published
    // meanwhile takes effect at the next block.
    if (const auto* defs = snapshotHandOff.acquire())
        filterBank.process(buffer, *defs, morph);
    snapshotHandOff.release();

    mixSmoothed.setTargetValue(juce::jlimit(0.0f, 1.0f, mixParam->load() * 0.01f));
    applyMix(buffer, dryChannels);

    outputGainSmoothed.setTargetValue(juce::Decibels::decibelsToGain(outputGainParam->load()));
    outputGainSmoothed.skip(numSamples);
    // The last pass over the audio: whatever overflowed on the way leaves as silence, never as NaN or inf.
    for (int ch = 0; ch < numOutputs; ++ch)
        tindra::scaleZeroingNonFinite(buffer.getWritePointer(ch), numSamples,
                                      outputGainSmoothed.getCurrentValue());

    // Analyser feed: the mean of the channels, written per sample; the index is published once per block.
    int w = analyser.writeIndex.load(std::memory_order_relaxed);
    const auto channelCount = static_cast<float>(juce::jmax(numChannels, 1));
    for (int i = 0; i < numSamples; ++i)
    {
        float sum = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
            sum += buffer.getSample(ch, i);
        analyser.ring[static_cast<size_t>(w)].store(sum / channelCount, std::memory_order_relaxed);
        w = (w + 1) & (SpectrumAnalyser::size - 1);
    }
    analyser.writeIndex.store(w, std::memory_order_relaxed);
}

void HFTindraAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The host's own bypass passes the input through, but no non-finite sample.
    juce::AudioProcessor::processBlockBypassed(buffer, midi);
    zeroNonFiniteSamples(buffer);
}

// A wet sample that overflowed in the filters counts as silence, so the dry share still sounds.
void HFTindraAudioProcessor::applyMix(juce::AudioBuffer<float>& buffer, int dryChannels)
{
    const int numSamples = buffer.getNumSamples();

    if (!mixSmoothed.isSmoothing())
    {
        const float wetShare = mixSmoothed.getTargetValue();
        for (int ch = 0; ch < dryChannels; ++ch)
        {
            auto* out = buffer.getWritePointer(ch);
            const auto* dry = dryBuffer.getReadPointer(ch);
            for (int i = 0; i < numSamples; ++i)
                out[i] = dry[i] * (1.0f - wetShare) + tindra::finiteOrZero(out[i]) * wetShare;
        }
        return;
    }

    // During a ramp every channel sees the same per-sample values: each channel walks its own copy of the
    // smoother, and the last walk becomes the smoother's new state.
    auto walked = mixSmoothed;
    for (int ch = 0; ch < dryChannels; ++ch)
    {
        walked = mixSmoothed;
        auto* out = buffer.getWritePointer(ch);
        const auto* dry = dryBuffer.getReadPointer(ch);
        for (int i = 0; i < numSamples; ++i)
        {
            const float wetShare = walked.getNextValue();
            out[i] = dry[i] * (1.0f - wetShare) + tindra::finiteOrZero(out[i]) * wetShare;
        }
    }

    if (dryChannels == 0)
        for (int i = 0; i < numSamples; ++i)
            walked.getNextValue();

    mixSmoothed = walked;
}
