// Conversions between JSON values and the engine's value types, with the error texts designers see.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace ww::json_values {

using Json = nlohmann::json;

// A short quote of a value for messages: "abc" stays "abc", long arrays and objects are cut.
std::string Describe(const Json& v);

// The largest size of any number of content read as a float (a field, a vector's or a rect's part):
// a million times what a level or a screen uses. Beyond, or not finite, it is refused, naming the field.
inline constexpr double kLargestNumber = 100000;

// Each returns an empty string on success, else what was expected and what was found.
std::string Read(const Json& v, bool& out);
std::string Read(const Json& v, int& out);
std::string Read(const Json& v, float& out);
std::string Read(const Json& v, std::string& out);
std::string Read(const Json& v, Vec2& out);
// [x, y] keeps z at the given default (0 for positions, 1 for scales).
std::string Read(const Json& v, Vec3& out, float defaultZ = 0);
std::string Read(const Json& v, Color& out);
std::string Read(const Json& v, Rect& out);
std::string ReadEnum(const Json& v, int& out, std::initializer_list<std::string_view> names);

Json Write(Vec2 v);
Json Write(Vec3 v);
// "#RRGGBB(AA)" when that is exact, else [r, g, b, a].
Json Write(Color c);
Json Write(Rect r);
Json WriteEnum(int v, std::initializer_list<std::string_view> names);

}  // namespace ww::json_values
