// A pretended player of the local leaderboard. Columns from 3 on: UserIcon, UserName.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class UserDataTable : public DataRow {
public:
    // Texture name of the player's picture.
    const std::string& UserIcon() const { return m_userIcon; }
    // Shown name.
    const std::string& UserName() const { return m_userName; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_userIcon;
    std::string m_userName;
};

}  // namespace ww
