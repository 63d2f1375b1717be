/*
 * Builds a level prefab as a JSON tree: the constructor makes the root, the piece methods append
 * children to it, and Text prints the whole. Piece positions and angles pass through Transform,
 * which applies the mirror, while sizes and positions inside a piece are written unmirrored.
 * Boards and crates also go through Note, which records their bounding boxes in the mirrored
 * coordinates of the written level. Children stand in the order of the calls.
 */
#include "levelgen/SceneWriter.h"

#include <algorithm>
#include <cmath>

#include "levelgen/GenRandom.h"

namespace ww {

namespace {

using Json = SceneWriter::Json;

const char* kBoard = "GameRes/Textures/World/Level/board.png";
const char* kPlank = "GameRes/Textures/World/plank.png";
const char* kLedge = "GameRes/Textures/World/Level/ledge.png";

// Round3 also turns -0 into 0, so a piece at x 0 reads the same from a mirrored writer.
Json Pair(double a, double b) { return Json::array({Round3(a), Round3(b)}); }

Json Sprite(const char* sprite, double w, double h, int order) {
    return {{"type", "SpriteRenderer"},
            {"fields", {{"sprite", sprite}, {"drawOrder", order}, {"drawMode", "Sliced"}, {"size", Pair(w, h)}}}};
}

Json Material(double friction) { return {{"friction", Round3(friction)}, {"bounciness", 0}}; }

}  // namespace

SceneWriter::SceneWriter(std::string rootName, bool mirrored) : m_mirrored(mirrored) {
    m_root = {{"name", std::move(rootName)},
              {"tag", "Level"},
              {"components", Json::array({{{"type", "LevelConfigs"}}})},
              {"children", Json::array()}};
}

// A mirror negates both x and the angle: a board at x 2 turned by 30 degrees is written at x -2
// turned by -30. The angle is tested after rounding, so 0.0004 degrees counts as no rotation and
// the key is left out.
Json SceneWriter::Transform(Spot p, double degrees, double scale) const {
    Json t = {{"position", Pair(X(p.x), p.y)}};
    const double r = Round3(m_mirrored ? -degrees : degrees);
    if (r != 0) t["rotation"] = r;
    if (scale != 1) t["scale"] = Round3(scale);
    return t;
}

// Stores the half extents of the upright box around the rotated piece. A 4 by 1 board at 90
// degrees has cs 0 and sn 1, which gives a half width of 0.5 and a half height of 2. The absolute
// values make an angle and its mirror image give the same box, so only the centre needs X().
void SceneWriter::Note(const std::string& name, Spot c, double w, double h, double degrees, bool removable) {
    const double cs = std::abs(DegCos(degrees)), sn = std::abs(DegSin(degrees));
    m_footprints.push_back({name, {X(c.x), c.y}, (w * cs + h * sn) / 2, (w * sn + h * cs) / 2, removable});
}

void SceneWriter::Board(const std::string& name, BoardKind kind, Spot c, double length, double thickness,
                        double degrees, double friction) {
    Json components = Json::array();
    const char* sprite = kind == BoardKind::Removable ? kBoard : kind == BoardKind::Plank ? kPlank : kLedge;
    components.push_back(Sprite(sprite, length, thickness, kind == BoardKind::Removable ? 4 : 3));
    // The friction goes into the PhysicsTarget's pmat for a removable board, but into the
    // collider's own material for a fixed one.
    if (kind == BoardKind::Removable) {
        components.push_back({{"type", "BoxCollider"}, {"fields", {{"size", Pair(length, thickness)}}}});
        components.push_back({{"type", "PhysicsTarget"},
                              {"fields", {{"mType", "Default"}, {"touchDestroy", true}, {"pmat", Material(friction)}}}});
    } else {
        components.push_back({{"type", "BoxCollider"},
                              {"fields", {{"size", Pair(length, thickness)}, {"material", Material(friction)}}}});
    }
    Add({{"name", name}, {"transform", Transform(c, degrees)}, {"components", std::move(components)}});
    Note(name, c, length, thickness, degrees, kind == BoardKind::Removable);
}

// Has no sprite and is not noted, so checks over Footprints do not see it.
void SceneWriter::Wall(const std::string& name, Spot c, double width, double height) {
    Add({{"name", name},
         {"transform", Transform(c, 0)},
         {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", Pair(width, height)}}}}})}});
}

void SceneWriter::Floor() {
    Board("Floor", BoardKind::Ledge, {0, -9.35}, 11.2, 0.5);
    Wall("WallL", {-5.6, 0}, 0.4, 24);
    Wall("WallR", {5.6, 0}, 0.4, 24);
}

// The centre is that of the whole area; the two sprites are placed relative to it. The surface
// strip is 1 high at the top and the body fills the rest: with h 4 the surface covers 1 to 2 and
// the body -2 to 1. So h must be above 1 for the body to have any height.
void SceneWriter::Water(Spot c, double w, double h) {
    Json surface = {{"name", "Surface"},
                    {"transform", {{"position", Pair(0, h / 2 - 0.5)}}},
                    {"components", Json::array({{{"type", "SpriteRenderer"},
                                                 {"fields", {{"sprite", "GameRes/Textures/World/water.png"}, {"drawOrder", 1},
                                                             {"drawMode", "Tiled"}, {"size", Pair(w, 1)}, {"sortingLayer", "Foreground"}}}}})}};
    Json body = {{"name", "Body"},
                 {"transform", {{"position", Pair(0, -0.5)}}},
                 {"components", Json::array({{{"type", "SpriteRenderer"},
                                              {"fields", {{"sprite", "GameRes/Textures/World/water_body.png"}, {"drawOrder", 0},
                                                          {"drawMode", "Tiled"}, {"size", Pair(w, h - 1)}, {"sortingLayer", "Foreground"}}}}})}};
    Json components = Json::array(
        {{{"type", "BoxCollider"}, {"fields", {{"size", Pair(w, h)}, {"isTrigger", true}}}},
         {{"type", "WaterArea"}, {"fields", {{"density", 0.8}, {"linearDamping", 2.5}, {"angularDamping", 3}}}},
         {{"type", "Water"}, {"fields", {{"mType", "Water"}, {"sprayOffsetY", 0.3}}}},
         {{"type", "LineRenderer"},
          {"fields", {{"useWorldSpace", true}, {"startWidth", 0.07}, {"endWidth", 0.07}, {"startColor", "#FFFFFFB0"},
                      {"endColor", "#FFFFFFB0"}, {"drawOrder", 5}, {"sortingLayer", "Foreground"}}}}});
    Add({{"name", "Water"}, {"transform", Transform(c, 0)}, {"components", std::move(components)},
         {"children", Json::array({std::move(surface), std::move(body)})}});
}

void SceneWriter::Figure(Spot p, double degrees) {
    Add({{"prefab", "Prefabs/Entity/Ragdoll.json"}, {"name", "Ragdoll"}, {"transform", Transform(p, degrees, 1.7)}});
}

// The footprint is the crate's starting place only, since a dynamic body can move in play.
void SceneWriter::Crate(const std::string& name, Spot c, double size) {
    Json components = Json::array(
        {{{"type", "SpriteRenderer"},
          {"fields", {{"sprite", "GameRes/Textures/World/crate.png"}, {"drawOrder", 4}, {"drawMode", "Sliced"}, {"size", Pair(size, size)}}}},
         {{"type", "BoxCollider"}, {"fields", {{"size", Pair(size, size)}, {"density", 1.0}, {"material", Material(0.6)}}}},
         {{"type", "RigidBody"}, {"fields", {{"bodyType", "Dynamic"}}}}});
    Add({{"name", name}, {"transform", Transform(c, 0)}, {"components", std::move(components)}});
    Note(name, c, size, size, 0, false);
}

// The overrides key is written only when there is something to override. No footprint is recorded,
// as the size of the prefab is not known here.
void SceneWriter::Mechanism(const std::string& name, const std::string& prefab, Spot p, double degrees, Json overrides) {
    Json child = {{"prefab", prefab}, {"name", name}, {"transform", Transform(p, degrees)}};
    if (!overrides.empty()) child["overrides"] = std::move(overrides);
    Add(std::move(child));
}

// Keys print in insertion order because Json is an ordered_json, which keeps the text repeatable;
// the indent is one space.
std::string SceneWriter::Text() const { return m_root.dump(1); }

}  // namespace ww
