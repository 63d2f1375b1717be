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
    if (!settings) return;
    switch (value.Type()) {
        case VariableType::Int:
            settings->SetInt(key, *value.AsInt());
            break;
        case VariableType::Float:
            settings->SetFloat(key, *value.AsFloat());
            break;
        case VariableType::String:
            settings->SetString(key, *value.AsString());
            break;
        case VariableType::Bool:
            settings->SetBool(key, *value.AsBool());
            break;
        case VariableType::None:
            break;
    }
}

}  // namespace ww
