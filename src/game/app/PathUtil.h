// Where every kind of game asset lives below the asset root: short names in, full asset paths out.
#pragma once

#include <string>
#include <string_view>

namespace ww {

class PathUtil {
public:
    static constexpr std::string_view rootDir = "Assets/MainGame";
    // The extension scene files carry (scenes are prefabs).
    static constexpr std::string_view SceneExtension = ".json";

    static std::string GetUIFormPath(std::string_view name);     // Prefabs/UI/{0}.prefab
    static std::string GetEntityPath(std::string_view name);     // Prefabs/Entity/{0}.prefab
    static std::string GetSoundPath(std::string_view name);      // GameRes/AudioClip/{0}, extension included
    static std::string GetTexturePath(std::string_view name);    // GameRes/Textures/{0}, sub folders allowed
    static std::string GetScenePath(std::string_view name);      // Scene/{0}.json
    static std::string GetDataTablePath(std::string_view name);  // DataTable/{0}.txt
    static std::string GetConfigPath(std::string_view name);     // Config/{0}.txt (also the hint files)
    static std::string GetDicPath(std::string_view name);        // Config/{0}.xml

private:
    static std::string Combine(std::string_view folder, std::string_view file);
};

}  // namespace ww
