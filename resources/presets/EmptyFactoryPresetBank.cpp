#include "resources/presets/FactoryPresetBank.h"

// The preset writer makes the factory bank, so it cannot contain it. Its processors never open an editor,
// yet the shared code it links refers to the bank: this empty one stands in.
namespace BinaryData
{
const char* namedResourceList[1] = {nullptr};
const char* originalFilenames[1] = {nullptr};

const char* getNamedResource(const char*, int& dataSizeInBytes)
{
    dataSizeInBytes = 0;
    return nullptr;
}
} // namespace BinaryData

const int factoryPresetBankSize = 0;
