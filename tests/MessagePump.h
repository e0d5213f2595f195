#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own step of its message loop on Linux and Windows; the test builds allow no modal loops, so tests
// that need timers, posted messages and window events to run call it directly.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace tindra::test
{
// Runs the message loop for about this long: posted messages, window events, repaints and due timers.
inline void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
} // namespace tindra::test
