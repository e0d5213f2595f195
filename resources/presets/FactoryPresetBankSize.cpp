/*
 * Gives the plug-in's bank its entry count from the list that JUCE's resource compiler generates.
 */
#include "resources/presets/FactoryPresetBank.h"

#include "BinaryData.h"

const int factoryPresetBankSize = BinaryData::namedResourceListSize;
