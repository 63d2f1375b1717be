/*
 * Joins the asset root, a folder and a name with slashes, adding the extension where the kind of
 * asset has a fixed one. Nothing checks that the asset exists, and an empty name still yields a
 * path.
 */
#include "app/PathUtil.h"

#include <algorithm>

namespace ww {

// Folder "Config" and file "a\b.txt" give "Assets/MainGame/Config/a/b.txt".
std::string PathUtil::Combine(std::string_view folder, std::string_view file) {
    std::string path = std::string(rootDir) + "/" + std::string(folder) + "/" + std::string(file);
    // Designers on any system may type a backslash in a name.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string PathUtil::GetUIFormPath(std::string_view name) {
    return Combine("Prefabs/UI", std::string(name) + ".prefab");
}

std::string PathUtil::GetEntityPath(std::string_view name) {
    return Combine("Prefabs/Entity", std::string(name) + ".prefab");
}

std::string PathUtil::GetSoundPath(std::string_view name) {
    return Combine("GameRes/AudioClip", name);
}

std::string PathUtil::GetTexturePath(std::string_view name) {
    return Combine("GameRes/Textures", name);
}

std::string PathUtil::GetScenePath(std::string_view name) {
    return Combine("Scene", std::string(name) + std::string(SceneExtension));
}

std::string PathUtil::GetDataTablePath(std::string_view name) {
    return Combine("DataTable", std::string(name) + ".txt");
}

std::string PathUtil::GetConfigPath(std::string_view name) {
    return Combine("Config", std::string(name) + ".txt");
}

// Dictionaries share the Config folder with the config texts, so only the extension keeps equal
// names apart.
std::string PathUtil::GetDicPath(std::string_view name) {
    return Combine("Config", std::string(name) + ".xml");
}

}  // namespace ww
