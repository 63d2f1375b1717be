// What the "My levels" screens need of the player's level store and of the level file, in one place: the
// list with each level's own stars, load, save, copy and delete, the file text and the share code. Nothing
// here touches the main progress.
#pragma once

#include <string>
#include <vector>

#include "level/CustomLevel.h"

namespace ww {

namespace MyLevelsData {

// Every level of the player's, in the order they were made.
std::vector<CustomLevel> All();
bool Load(const std::string& id, CustomLevel& out, std::string& error);
// Saves the level (a new id is given when it has none); false with error.
bool Save(CustomLevel& level, std::string& error);
bool Remove(const std::string& id, std::string& error);
// The level's own best stars (0 when never won), apart from the main progress; a better result is kept.
int Stars(const std::string& id);
void RecordStars(const std::string& id, int stars);

// The level as one file's text, and back (every check of the level file; error says what is wrong).
std::string FileText(const CustomLevel& level);
bool ReadFile(const std::string& text, CustomLevel& out, std::string& error);
std::string ShareCode(const CustomLevel& level);
bool ReadShareCode(const std::string& code, CustomLevel& out, std::string& error);

}  // namespace MyLevelsData

}  // namespace ww
