// Writing a data node, and the same key to the settings store when the value must survive the run.
#pragma once

#include <string_view>

#include "framework/Variable.h"

namespace ww {

class DataNodeStore;
class SettingsStore;

class DataNodeExtension {
public:
    // Sets the node; with save, also sets the setting of the same key and kind (int, float, string or
    // bool), without saving the store to disk. settings: the game's store unless one is given.
    static void SetData(DataNodeStore& dataNode, std::string_view key, const Variable& value, bool save,
                        SettingsStore* settings = nullptr);
};

}  // namespace ww
