#include "editor/ResourcesFolder.h"

juce::File findResourcesFolder()
{
    // For a plug-in this is the loaded module itself, not the host's program.
    return findResourcesFolderForModule(juce::File::getSpecialLocation(juce::File::currentExecutableFile));
}

juce::File findResourcesFolderForModule(const juce::File& moduleFile)
{
    const auto moduleFolder = moduleFile.getParentDirectory();

    // In a VST3 or AAX bundle the module lies in a platform folder inside Contents.
    const auto besideModuleFolder = moduleFolder.getParentDirectory().getChildFile("Resources");
    if (besideModuleFolder.isDirectory())
        return besideModuleFolder;

    const auto insideModuleFolder = moduleFolder.getChildFile("Resources");
    if (insideModuleFolder.isDirectory())
        return insideModuleFolder;

    return moduleFolder;
}
