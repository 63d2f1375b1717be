/*
 * Turns a level's stored prefab text into the text the game builds, adding a backdrop picture when
 * one is needed. BackdropSprite picks the picture, and its empty answer makes PlayedPrefab return
 * before it parses anything. The stored text is not changed, because the edits go to a parsed
 * copy.
 */
#include "level/CustomLevel.h"

#include <nlohmann/json.hpp>

namespace ww {

const char* CustomLevel::BackdropSprite(int backdrop) {
    switch (backdrop) {
        case 2: return "GameRes/Textures/World/background_garden.png";
        case 3: return "GameRes/Textures/World/background_workshop.png";
        case 4: return "GameRes/Textures/World/background_harbour.png";
        default: return "";
    }
}

std::string CustomLevel::PlayedPrefab() const {
    const char* sprite = BackdropSprite(backdrop);
    if (!*sprite) return prefab;
    // With exceptions switched off, malformed text gives a discarded value instead of throwing,
    // and the ordered type keeps the keys as they were written.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(prefab, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return prefab;
    auto children = root.find("children");
    if (children != root.end() && !children->is_array()) return prefab;
    if (children != root.end())
        for (const auto& child : *children)
            if (child.is_object()) {
                auto name = child.find("name");
                if (name != child.end() && name->is_string() && (*name == "Backdrop" || *name == "Background"))
                    return prefab;
            }
    nlohmann::ordered_json backdropNode = {
        {"name", "Backdrop"},
        {"components",
         nlohmann::ordered_json::array(
             {{{"type", "BackdropCover"}},
              {{"type", "SpriteRenderer"},
               {"fields", {{"sprite", sprite}, {"drawOrder", 1}, {"sortingLayer", "Background"}}}}})}};
    // Indexing a missing key would create a null, and inserting at its begin throws, so an empty
    // array is put there first.
    if (children == root.end()) root["children"] = nlohmann::ordered_json::array();
    root["children"].insert(root["children"].begin(), backdropNode);
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ww
