// One parsed prefab file, shared by every build made from it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ww {

struct PrefabDocument {
    std::string path;  // as named in messages, e.g. "Prefabs/Entity/Level1.json"
    nlohmann::json root;

    // Parses text; on failure null and error says where ("file: bad JSON at line 3, column 7: ...").
    static std::shared_ptr<const PrefabDocument> Parse(std::string_view text, std::string path,
                                                       std::string& error);
};

}  // namespace ww
