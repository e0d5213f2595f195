/*
 * Tests that findResourcesFolderForModule, given a module file in folder M inside folder P, picks
 * P/Resources first, then M/Resources, then M itself, and passes over a plain file named
 * Resources. Each case builds a fresh tree in a temporary folder. findResourcesFolder is then
 * checked against the same search run from the test executable.
 */
#include "EditorTestHelpers.h"
#include "editor/ResourcesFolder.h"

#include <gtest/gtest.h>

using namespace tindra::test;

namespace
{
enum class Entry
{
    none,
    folder,
    plainFile
};

// Leaves nothing at the path for Entry::none, so that place is absent from the search.
void make(const juce::File& path, Entry entry)
{
    if (entry == Entry::folder)
    {
        ASSERT_TRUE(path.createDirectory());
    }
    else if (entry == Entry::plainFile)
    {
        // The path exists but is not a directory, so a search that takes any existing entry would
        // wrongly pick it.
        ASSERT_TRUE(path.replaceWithText("not a folder"));
    }
}
} // namespace

// The module lies in folder M inside folder P, as a VST3 module lies in Contents/<platform> of its bundle.
TEST(ResourcesFolder, SearchOrderFromTheModulesFolder)
{
    enum class Expected
    {
        resourcesInP,
        resourcesInM,
        moduleFolder
    };
    struct Case
    {
        const char* name;
        Entry inP, inM;
        Expected expected;
    };
    const Case cases[] = {
        {"both folders: the one beside M wins", Entry::folder, Entry::folder, Expected::resourcesInP},
        {"only beside M", Entry::folder, Entry::none, Expected::resourcesInP},
        {"only inside M", Entry::none, Entry::folder, Expected::resourcesInM},
        {"neither: M itself", Entry::none, Entry::none, Expected::moduleFolder},
        {"a plain file beside M is passed over", Entry::plainFile, Entry::folder, Expected::resourcesInM},
        {"plain files only", Entry::plainFile, Entry::plainFile, Expected::moduleFolder},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder temp;
        // The tree is temp/Contents/x86_64-linux/Tindrascope.so, with P as Contents and M as
        // x86_64-linux.
        const auto p = temp.get().getChildFile("Contents");
        const auto m = p.getChildFile("x86_64-linux");
        ASSERT_TRUE(m.createDirectory());
        const auto module = m.getChildFile("Tindrascope.so");
        ASSERT_TRUE(module.replaceWithText("module"));
        make(p.getChildFile("Resources"), c.inP);
        make(m.getChildFile("Resources"), c.inM);

        // Maps each case to a path: for example, plainFile beside M with a folder inside M expects
        // m/Resources.
        const auto expected = c.expected == Expected::resourcesInP   ? p.getChildFile("Resources")
                              : c.expected == Expected::resourcesInM ? m.getChildFile("Resources")
                                                                     : m;
        EXPECT_EQ(findResourcesFolderForModule(module), expected);
    }
}

TEST(ResourcesFolder, StartsFromTheRunningModule)
{
    // A test program is its own module: the answer is one of the three places around it.
    const auto moduleFolder =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    const auto found = findResourcesFolder();
    EXPECT_TRUE(found == moduleFolder.getParentDirectory().getChildFile("Resources") ||
                found == moduleFolder.getChildFile("Resources") || found == moduleFolder)
        << found.getFullPathName();
    // The no-argument search must give exactly what the module search gives from the executable
    // file.
    EXPECT_EQ(found, findResourcesFolderForModule(
                         juce::File::getSpecialLocation(juce::File::currentExecutableFile)));
}
