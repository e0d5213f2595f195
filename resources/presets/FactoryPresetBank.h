#pragma once

// The factory presets compiled into the plug-in: one binary resource per preset file, in number order, in
// the form JUCE's resource compiler generates. FactoryPresetBankSize.cpp and the generated sources implement
// it for the plug-in, EmptyFactoryPresetBank.cpp for the preset writer. Declared here instead of through the
// generated header because the bank is written by a program that links the code that reads it.
namespace BinaryData
{
// The resource identifiers, and at the same positions the resources' file names.
extern const char* namedResourceList[];
extern const char* originalFilenames[];

// The resource of an identifier and its size, or null and a size of 0.
const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes);
} // namespace BinaryData

// The number of entries of both tables.
extern const int factoryPresetBankSize;
