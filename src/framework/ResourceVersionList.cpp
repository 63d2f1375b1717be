/*
 * Builds, reads and writes a list of files with their lengths, CRC-32 and SHA-256. A list comes
 * either from hashing the files below a folder (Scan) or from JSON text (FromJson), which must
 * pass name, range and clash checks before any of it is kept. Both leave the entries sorted by the
 * bytes of their names, which the binary search in Find relies on. ToJson turns the list into
 * text; Compressed and ComputeDigest work from that same text, so its exact bytes matter. The
 * remaining functions form hash-stamped server names and escape them for a URL.
 */
#include "framework/ResourceVersionList.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/ReleaseSignature.h"

namespace ww {

namespace fs = std::filesystem;
using nlohmann::json;

// zlib takes the length as a uInt, which can be narrower than size_t, so the data goes in pieces
// of at most 1 GiB with the running value carried over: 2.5 GiB takes three calls. Empty data
// gives 0.
uint32_t ResourceVersionList::Crc32(const void* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        uInt chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Nothing here clears `error`, so a caller that tests it must pass it in empty.
ResourceVersionList ResourceVersionList::Scan(const std::string& folder, int internalVersion,
                                              std::string& error) {
    ResourceVersionList list;
    list.internalResourceVersion = internalVersion;
    std::error_code ec;
    // Folders that are links are followed: a package put together from linked folders is still a package.
    fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec), end;
    if (ec) {
        error = "cannot read folder " + folder + ": " + ec.message();
        return list;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            error = "cannot read below " + folder + ": " + ec.message();
            break;
        }
        if (!it->is_regular_file()) continue;
        // generic_string gives '/' separators on every platform, the form CheckName and the server
        // names use.
        std::string rel = it->path().lexically_relative(folder).generic_string();  // links stay as named
        // Only the list at the top of the folder is left out, since it cannot hold its own hash; a
        // file of the same name in a subfolder is listed.
        if (rel == kFileName) continue;
        std::ifstream in(it->path(), std::ios::binary);
        // The whole file is held in memory, so that the length and both hashes come from the same
        // bytes.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        list.resources.push_back({rel, static_cast<int64_t>(bytes.size()), Crc32(bytes.data(), bytes.size()),
                                  ReleaseSignature::Sha256Hex(bytes.data(), bytes.size())});
    }
    // Directory order is unspecified; sorting makes equal folders give equal text and lets Find
    // search.
    std::sort(list.resources.begin(), list.resources.end(),
              [](const ResourceVersion& a, const ResourceVersion& b) { return a.name < b.name; });
    return list;
}

// ComputeDigest hashes this text, so any change to the indent, the final newline or the members
// written changes the length and the hashes of every list.
std::string ResourceVersionList::ToJson() const {
    json res = json::array();
    for (auto& r : resources) {
        json entry = {{"Name", r.name}, {"Length", r.length}, {"HashCode", r.hashCode}};
        // A missing hash is left out rather than written as "", which FromJson would have to read
        // as 64 hex digits.
        if (!r.sha256.empty()) entry["Sha256"] = r.sha256;
        res.push_back(std::move(entry));
    }
    json doc = {{"InternalResourceVersion", internalResourceVersion}, {"Resources", std::move(res)}};
    // The replace handler puts U+FFFD in place of bytes that are not UTF-8; the default one would
    // throw.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; 4 marks a byte that cannot lead, such as a
        // stray continuation byte 0x80.
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        // The last byte of the sequence must lie inside the text: with three-byte text, a lead at
        // 0 needs index 2 and passes, while in two-byte text 2 >= 2 fails. For plain ASCII the
        // added 1 keeps the test from ever being true.
        if (extra == 4 || i + extra >= s.size() + (extra == 0)) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        uint32_t cp = extra == 0 ? c : c & (0x7Fu >> (extra + 1));
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past the Unicode range. For example C0 AF
        // decodes to 0x2F, a '/', but is below 0x80, the smallest value two bytes may hold;
        // accepted, it would be a slash that the split in CheckName does not see.
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters stay
// untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Only the text before the first dot counts, in any letter case: "Con.tar.gz" is a device name,
// while "com0" and "com10" are not.
bool IsDeviceName(const std::string& part) {
    std::string stem = Lower(part.substr(0, part.find('.')));
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// An integer member within [lo, hi]; the message names the member and what was found.
bool ReadInt(const json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out, std::string& why) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        why = std::string("\"") + key + "\" is missing";
        return false;
    }
    // The parser stores non-negative integers as unsigned, so they are compared before the cast; a
    // value above the int64_t range would otherwise wrap to a negative one. `hi` must not be
    // negative. A number such as 3.0 is a float and ends in the refusal below.
    if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(hi)) {
        out = static_cast<int64_t>(it->get<uint64_t>());
    } else if (it->is_number_integer() && !it->is_number_unsigned()) {
        out = it->get<int64_t>();
    } else {
        why = std::string("\"") + key + "\" is " + it->dump() + ", not a whole number from " +
              std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    // Reached with a value already stored in `out`, so `out` has meaning only when the result is
    // true.
    if (out < lo || out > hi) {
        why = std::string("\"") + key + "\" is " + std::to_string(out) + ", not from " + std::to_string(lo) +
              " to " + std::to_string(hi);
        return false;
    }
    return true;
}

}  // namespace

// Accepts a relative path with '/' separators that stays below its folder and can be written on
// different platforms. Each refusal uses the comma operator: it sets `why`, then returns false. On
// success `why` is left as it was.
bool ResourceVersionList::CheckName(const std::string& name, std::string& why) {
    if (name.empty()) return why = "the name is empty", false;
    if (name.size() > kMaxNameBytes) return why = "the name is longer than 1024 bytes", false;
    if (!ValidUtf8(name)) return why = "the name is not UTF-8 text", false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return why = "the name holds a control character", false;
        // strchr also matches the terminating zero, but a zero byte has already been refused as a
        // control character.
        if (std::strchr("\\:*?\"<>|", c))
            return why = std::string("the name holds '") + static_cast<char>(c) + "', which not every platform allows", false;
    }
    if (name.front() == '/') return why = "the name is an absolute path", false;
    if (name == kFileName) return why = "the name is the version list itself", false;
    if (name.size() >= std::strlen(kPartialSuffix) &&
        name.compare(name.size() - std::strlen(kPartialSuffix), std::string::npos, kPartialSuffix) == 0)
        return why = std::string("the name ends in \"") + kPartialSuffix + "\", kept for downloads in progress", false;
    size_t begin = 0;
    // The test is <= so that a slash at the end yields one more, empty part: for "a/" begin
    // becomes 2, equal to the size, and the part is refused. After a normal last part begin is
    // size + 1 and the loop ends.
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(begin, end - begin);
        if (part.empty()) return why = "the name has an empty part (\"//\" or a \"/\" at the end)", false;
        if (part == "." || part == "..") return why = "the name has a \"" + part + "\" part", false;
        if (part.size() > 255) return why = "a part of the name is longer than 255 bytes", false;
        if (part.back() == '.' || part.back() == ' ')
            return why = "the part \"" + part + "\" ends in a dot or a space", false;
        // Checked for every part, as a folder called "aux" is as unusable there as a file.
        if (IsDeviceName(part)) return why = "the part \"" + part + "\" is a device name on some platforms", false;
        begin = end + 1;
    }
    return true;
}

// The list is emptied first and filled only at the very end, so a failure at any step leaves it
// empty, never half read. `fileName` serves only the messages.
bool ResourceVersionList::FromJson(const std::string& text, const std::string& fileName, std::string& error) {
    resources.clear();
    internalResourceVersion = 0;
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fileName + ": not JSON text";
        return false;
    }
    if (!doc.is_object()) {
        error = fileName + ": not a JSON object";
        return false;
    }
    std::string why;
    int64_t version = 0;
    // The upper bound makes the later cast to int lossless.
    if (!ReadInt(doc, "InternalResourceVersion", 0, INT32_MAX, version, why)) {
        error = fileName + ": " + why;
        return false;
    }
    auto res = doc.find("Resources");
    if (res == doc.end() || !res->is_array()) {
        error = fileName + ": \"Resources\" is " + (res == doc.end() ? "missing" : "not a list");
        return false;
    }
    if (res->size() > kMaxResources) {
        error = fileName + ": " + std::to_string(res->size()) + " resources, more than the " +
                std::to_string(kMaxResources) + " a list may hold";
        return false;
    }
    std::vector<ResourceVersion> out;
    out.reserve(res->size());
    for (size_t i = 0; i < res->size(); ++i) {
        const json& r = (*res)[i];
        std::string place = fileName + ": Resources[" + std::to_string(i) + "]";
        auto name = r.is_object() ? r.find("Name") : r.end();
        if (!r.is_object() || name == r.end() || !name->is_string()) {
            error = place + ": not an object with a \"Name\" text";
            return false;
        }
        ResourceVersion v;
        v.name = name->get<std::string>();
        place += " \"" + v.name + "\"";
        int64_t length = 0, hash = 0;
        // The order matters: the first failing check stops the rest, so `why` describes that one.
        if (!CheckName(v.name, why) || !ReadInt(r, "Length", 0, kMaxFileLength, length, why) ||
            !ReadInt(r, "HashCode", INT32_MIN, UINT32_MAX, hash, why)) {
            error = place + ": " + why;
            return false;
        }
        v.length = length;
        v.hashCode = static_cast<uint32_t>(hash);  // a server writing 32-bit signed numbers means the same bits
        // The hash is optional; without it sha256 stays empty, and ToJson leaves it out again.
        if (auto sha = r.find("Sha256"); sha != r.end()) {
            std::vector<unsigned char> bytes;
            if (!sha->is_string() || !ReleaseSignature::FromHex(sha->get<std::string>(), ReleaseSignature::kSha256Bytes, bytes)) {
                error = place + ": \"Sha256\" is " + sha->dump() + ", not 64 hex digits";
                return false;
            }
            // Written back from the decoded bytes, so the stored text has one form however the
            // digits were typed.
            v.sha256 = ReleaseSignature::ToHex(bytes.data(), bytes.size());
        }
        out.push_back(std::move(v));
    }
    // Sorting without regard to case puts names that differ only in case side by side, so
    // comparing neighbours finds every clash. "Data/a.bin" and "data/A.bin" would be one file on a
    // file system that ignores case.
    std::sort(out.begin(), out.end(), [](const ResourceVersion& a, const ResourceVersion& b) {
        return Lower(a.name) < Lower(b.name);
    });
    for (size_t i = 1; i < out.size(); ++i) {
        std::string a = Lower(out[i - 1].name), b = Lower(out[i].name);
        if (a == b) {
            error = fileName + ": \"" + out[i].name + "\" is listed twice" +
                    (out[i - 1].name == out[i].name ? "" : " (as \"" + out[i - 1].name + "\")");
            return false;
        }
    }
    // A name that is also the folder of another ("a" and "a/b") cannot be written; sorted, the folder
    // use follows its file name closely, but not always next to it ("a", "a-b", "a/c"), so look it up.
    for (const auto& v : out) {
        std::string folder = Lower(v.name) + "/";
        // Finds the first name not below "a/"; if any name starts with that prefix, this one does.
        // In the list "a", "a-b", "a/c" the search passes "a-b", because '-' sorts before '/', and
        // lands on "a/c".
        auto it = std::lower_bound(out.begin(), out.end(), folder, [](const ResourceVersion& r, const std::string& f) {
            return Lower(r.name) < f;
        });
        if (it != out.end() && Lower(it->name).compare(0, folder.size(), folder) == 0) {
            error = fileName + ": \"" + v.name + "\" is a file and also the folder of \"" + it->name + "\"";
            return false;
        }
    }
    // Find compares exact bytes, an order that differs from the one above: "B" comes before "a"
    // here but after it when case is ignored.
    std::sort(out.begin(), out.end(),
              [](const ResourceVersion& a, const ResourceVersion& b) { return a.name < b.name; });
    internalResourceVersion = static_cast<int>(version);
    resources = std::move(out);
    return true;
}

// The pointer goes into `resources` and is invalid once that vector changes. The match is
// case-sensitive; an unknown name gives null.
const ResourceVersion* ResourceVersionList::Find(const std::string& name) const {
    auto it = std::lower_bound(resources.begin(), resources.end(), name,
                               [](const ResourceVersion& r, const std::string& n) { return r.name < n; });
    return it != resources.end() && it->name == name ? &*it : nullptr;
}

// An empty result means failure, since even empty input compresses to a non-empty zlib stream.
std::string ResourceVersionList::Compressed() const {
    std::string text = ToJson();
    // compressBound gives the worst case; compress2 then replaces zipSize with the size really
    // used, to which the string is cut.
    uLongf zipSize = compressBound(static_cast<uLong>(text.size()));
    std::string zipped(zipSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(zipped.data()), &zipSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    zipped.resize(zipSize);
    return zipped;
}

ResourceVersionList::Digest ResourceVersionList::ComputeDigest() const {
    std::string text = ToJson();
    Digest d;
    d.length = static_cast<int64_t>(text.size());
    d.hashCode = Crc32(text.data(), text.size());
    d.sha256 = ReleaseSignature::Sha256Hex(text);
    std::string zipped = Compressed();
    // If compression failed, the two zip fields keep the defaults of Digest.
    if (!zipped.empty()) {
        d.zipLength = static_cast<int64_t>(zipped.size());
        d.zipHashCode = Crc32(zipped.data(), zipped.size());
    }
    return d;
}

namespace {
// Always eight digits, so 0x1a2b gives "00001a2b"; the ninth byte holds the terminator.
std::string Hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}
}  // namespace

// The hash in the name lets versions with different hashes lie side by side: "ui/a.dat" with
// 0x1a2b becomes "ui/a.dat.00001a2b".
std::string ResourceVersionList::ServerFileName(const ResourceVersion& resource) {
    return resource.name + "." + Hex8(resource.hashCode);
}

// Takes the hash of the compressed bytes, as ComputeDigest puts in zipHashCode, not that of the
// plain text.
std::string ResourceVersionList::ServerListName(uint32_t zipHashCode) {
    return "GameResourceVersion." + Hex8(zipHashCode) + ".json.z";
}

// Works byte by byte and keeps '/', so folders remain path segments: a space becomes "%20" and the
// two bytes of "é" become "%C3%A9". A '%' is escaped too, so applying this twice would turn "%20"
// into "%2520".
std::string ResourceVersionList::UrlPath(const std::string& serverName) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : serverName) {
        // The zero test is needed because strchr would find the terminator and let a zero byte
        // through unescaped.
        if (std::isalnum(c) || (c != 0 && std::strchr("-._~/", c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace ww
