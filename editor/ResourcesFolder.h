#pragma once

#include <juce_core/juce_core.h>

// The folder that holds the editor's pictures, found from the plug-in module's own file: a "Resources"
// folder beside the module's folder (the bundle's Contents/Resources), else a "Resources" folder inside
// the module's folder, else the module's folder itself. Asked afresh on every call.
juce::File findResourcesFolder();

// The same search for a given module file.
juce::File findResourcesFolderForModule(const juce::File& moduleFile);
