/*
 * Always writes the node, and copies the value to a settings store only on request.
 */
#include "app/DataNodeExtension.h"

#include "app/ServiceHub.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"

namespace ww {

void DataNodeExtension::SetData(DataNodeStore& dataNode, std::string_view key, const Variable& value,
                                bool save, SettingsStore* settings) {
    dataNode.Set(key, value);
    if (!save) return;
    if (!settings) settings = ServiceHub::Setting();
    // With no store at hand the value lives in the node alone.
    if (!settings) return;
    settings->SetValue(key, value);
}

}  // namespace ww
