#pragma once

namespace tindra
{
// The analog mode's gentle saturation over one channel, in place: every sample y becomes
// drive · tanh(1.5 y) / 1.5 + (1 − drive) · y, computed in double and rounded to single precision, with the
// tanh of vectorTanh. Runs four samples at a time where the processor has AVX, else two; both give the
// same samples. Audio thread; allocates nothing.
void saturate(float* samples, int numSamples, double drive);

namespace saturation
{
// The two ways of running it, for the tests that compare them. runWide handles whole groups of four and
// returns how many samples it did; call it only when wideAvailable().
bool wideAvailable();
void runPairs(float* samples, int numSamples, double drive);
int runWide(float* samples, int numSamples, double drive);
} // namespace saturation
} // namespace tindra
