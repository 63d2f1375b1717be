// The JSON texts of the stored player lists and maps: strict reading (so a damaged text is noticed),
// the writing of the unlock map in numeric order, and the recovery of what a damaged text still holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class StoredJson {
public:
    using UnlockMap = std::map<int, std::map<int, int>>;

    // Empty or white space only.
    static bool IsBlank(std::string_view text);

    // Null unless the text is a JSON array of the right elements (blank text included).
    static std::optional<std::vector<int>> ParseIntList(std::string_view text);
    static std::optional<std::vector<float>> ParseFloatList(std::string_view text);
    // Null unless the text is an object of objects with decimal member names and whole-number values.
    static std::optional<UnlockMap> ParseUnlockMap(std::string_view text);
    // Members in ascending numeric id at both levels ("2" before "10").
    static std::string UnlockMapToJson(const UnlockMap& map);

    // From a damaged text: every whole number that stands as a list element, in order.
    static std::vector<int> SalvageIntList(std::string_view text);
    static std::vector<float> SalvageFloatList(std::string_view text);
    // From a damaged unlock map: every "main":{"sub":stars,...} group whose members still read.
    static UnlockMap SalvageUnlockMap(std::string_view text);
};

}  // namespace ww
