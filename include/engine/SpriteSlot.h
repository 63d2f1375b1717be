// A renderer's sprite, given either directly or by its asset path (the designer's "sprite" field). A path
// is looked up in the engine's asset cache the first time the sprite is needed, so a renderer can be set
// up before it is in a scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ww {

class Component;
class Reflector;
class Sprite;

class SpriteSlot {
public:
    // Resolves the path through the owner's engine; null only when no sprite was ever given (or the owner
    // is not yet in a scene).
    std::shared_ptr<Sprite> Get(const Component& owner) const;
    // Starts decoding the sprite's image unless it is resolved already.
    void Prefetch(const Component& owner) const;
    // Forgets the path.
    void Set(std::shared_ptr<Sprite> sprite);
    void SetPath(std::string path);
    const std::string& Path() const { return m_path; }
    // The path as a string field; reading a new path drops the resolved sprite.
    void Reflect(Reflector& r, std::string_view name);

private:
    std::string m_path;
    mutable std::shared_ptr<Sprite> m_sprite;
    mutable bool m_resolved = true;
};

}  // namespace ww
