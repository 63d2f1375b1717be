// What the "My levels" screens need of the player's level store (MyLevelStore) and of the level file, in
// one place: the list with each level's own stars, load, save, copy, delete, import, the file text and the
// share code. Nothing here touches the main progress.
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
bool Copy(const std::string& id, std::string& newId, std::string& error);
bool Remove(const std::string& id, std::string& error);
// The level's own best stars (0 when never won), apart from the main progress.
int Stars(const std::string& id);
// Plays the level from the list (its stars kept with it; back returns to the list).
bool Play(const std::string& id, std::string& error);

// A level file's text from elsewhere, checked as the game will build it, stored as a new level (out).
bool Import(const std::string& text, CustomLevel& out, std::string& error);
// The level as one file's text, and back (every check of the level file; error says what is wrong).
std::string FileText(const CustomLevel& level);
bool ReadFile(const std::string& text, CustomLevel& out, std::string& error);
std::string ShareCode(const CustomLevel& level);
// A share code's level file text; false with what is wrong with the code.
bool ShareCodeText(const std::string& code, std::string& text, std::string& error);

}  // namespace MyLevelsData

}  // namespace ww
