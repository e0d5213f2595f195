#pragma once

#include "TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace tindra::host
{
// The fixture of host tests that work on one instance of the module, kept in `instance`. The test loads it
// with load() (as a DAW creates it, not yet prepared) or loadPrepared() (every bus enabled and prepared, as a
// DAW has it before it plays), each called through ASSERT_NO_FATAL_FAILURE: a module that cannot be loaded
// fails the test there. TearDown releases a prepared instance, as a host does when it stops.
class HostedInstanceTest : public testing::Test
{
protected:
    explicit HostedInstanceTest(int blockSizeToUse = 512) : blockSize(blockSizeToUse) {}

    void load()
    {
        instance = loadInstance(sampleRate, blockSize);
        ASSERT_NE(instance, nullptr) << "module: " << modulePath();
    }

    void loadPrepared()
    {
        instance = loadPreparedInstance(sampleRate, blockSize);
        ASSERT_NE(instance, nullptr) << "module: " << modulePath();
        prepared = true;
    }

    void TearDown() override
    {
        if (prepared && instance != nullptr)
            instance->releaseResources();
    }

    const double sampleRate = 48000.0;
    const int blockSize;
    std::unique_ptr<juce::AudioPluginInstance> instance;

private:
    bool prepared = false;
};

// The fixture of host tests that play through one prepared instance: SetUp loads and prepares it.
class PreparedInstanceTest : public HostedInstanceTest
{
protected:
    using HostedInstanceTest::HostedInstanceTest;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadPrepared()); }
};
} // namespace tindra::host
