// Writes a level prefab (the JSON of assets/Prefabs/Entity/Levels/*.prefab) piece by piece: boards,
// bolted planks and grey ledges, the figure, the water, and mechanism prefabs with their overrides (the
// backdrop is the custom level's own: the game draws it). Every position and angle is given as if the
// level ran from left to right; a mirrored writer turns the whole scene around the vertical axis, so one
// template gives two layouts. Numbers are rounded to thousandths as they are written, so the text is the
// same on every machine.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ww {

// A point of the level in world units (doubles: the generator's arithmetic, rounded when written).
struct Spot {
    double x = 0, y = 0;
    Spot operator+(Spot o) const { return {x + o.x, y + o.y}; }
    Spot operator-(Spot o) const { return {x - o.x, y - o.y}; }
    Spot operator*(double k) const { return {x * k, y * k}; }
};

enum class BoardKind {
    Removable,  // red dashed board, a PhysicsTarget a tap removes
    Plank,      // bolted wooden plank (fixed)
    Ledge       // grey stone ledge (fixed)
};

class SceneWriter {
public:
    using Json = nlohmann::ordered_json;

    SceneWriter(std::string rootName, bool mirrored);

    bool Mirrored() const { return m_mirrored; }
    // The x of the written level for an x given left to right.
    double X(double x) const { return m_mirrored ? -x : x; }

    void Board(const std::string& name, BoardKind kind, Spot centre, double length, double thickness,
               double degrees = 0, double friction = 0.5);
    // A fixed collider nobody sees (the side walls).
    void Wall(const std::string& name, Spot centre, double width, double height);
    void Floor();
    void Water(Spot centre, double width, double height);
    void Figure(Spot position, double degrees);
    void Crate(const std::string& name, Spot centre, double size);
    // A mechanism prefab ("Prefabs/Entity/Mechanisms/Fan.json") with its overrides (written as given;
    // positions inside them are the prefab's own, which a mirror turns with the piece).
    void Mechanism(const std::string& name, const std::string& prefab, Spot position, double degrees,
                   Json overrides = Json::array());

    // The world rectangles of the pieces written so far (solid ones, not the walls), for the layout's
    // own checks.
    struct Footprint {
        std::string name;
        Spot centre;
        double halfWidth, halfHeight;  // of the rotated piece's bounding box
        bool removable;
    };
    const std::vector<Footprint>& Footprints() const { return m_footprints; }

    std::string Text() const;
    const Json& Root() const { return m_root; }

private:
    Json Transform(Spot position, double degrees, double scale = 1) const;
    void Add(Json child) { m_root["children"].push_back(std::move(child)); }
    void Note(const std::string& name, Spot centre, double w, double h, double degrees, bool removable);

    Json m_root;
    bool m_mirrored;
    std::vector<Footprint> m_footprints;
};

}  // namespace ww
