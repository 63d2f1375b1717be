// The list of packed resources (file, length, hash) written by the build beside the assets. An update
// compares it with the server's list to decide which files to fetch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ww {

struct ResourceVersion {
    std::string name;  // path below the asset root, with "/"
    int64_t length = 0;
    uint32_t hashCode = 0;  // CRC-32 of the file's bytes
    // SHA-256 of the file's bytes, lower-case hex; every list a server gives has it (a list written by
    // an older build may not).
    std::string sha256;
};

class ResourceVersionList {
public:
    static constexpr const char* kFileName = "GameResourceVersion.json";
    // Limits on what a list may hold; a list beyond them is refused rather than trusted.
    static constexpr size_t kMaxResources = 100000;
    static constexpr int64_t kMaxFileLength = int64_t{1} << 30;  // 1 GiB
    static constexpr size_t kMaxNameBytes = 1024;
    // Suffix of a download in progress in the staging folder; no resource may end in it.
    static constexpr const char* kPartialSuffix = ".part";

    int internalResourceVersion = 0;
    std::vector<ResourceVersion> resources;  // sorted by name

    // Every file below folder (the list file itself left out), hashed (CRC-32 and SHA-256).
    static ResourceVersionList Scan(const std::string& folder, int internalVersion, std::string& error);
    // JSON text; the order is stable so that the same files give the same bytes.
    std::string ToJson() const;
    // False with a message naming the file and place when the text is not a version list, or when a
    // name, length or hash is not acceptable (see CheckName), or a name comes twice (letter case aside:
    // some file systems do not tell "A.txt" from "a.txt"), or a name is also used as a folder.
    bool FromJson(const std::string& text, const std::string& fileName, std::string& error);
    // A name that may be written below a folder on every platform the game runs on: relative, "/" between
    // parts, no empty, "." or ".." part, valid UTF-8, no control characters nor \ : * ? " < > |, no part
    // ending in a dot or a space, no device names (CON, NUL, COM1 ...), not the list file itself. False
    // with the reason.
    static bool CheckName(const std::string& name, std::string& why);
    const ResourceVersion* Find(const std::string& name) const;

    // Length and CRC-32 of the JSON text, and of its zlib-compressed form: the four numbers a server
    // publishes for a version list; and the text's SHA-256, which the release signs.
    struct Digest {
        int64_t length = 0, zipLength = 0;
        uint32_t hashCode = 0, zipHashCode = 0;
        std::string sha256;  // of the JSON text; empty in a build without release signatures
    };
    Digest ComputeDigest() const;
    static uint32_t Crc32(const void* data, size_t size);
    // The zlib-compressed JSON text, the form a server publishes (its length and hash are the digest's).
    std::string Compressed() const;

    // Names on the update server, below the update prefix. Every file is stored under its name with its
    // hash added ("DataTable/SubLevelTable.txt.0a1b2c3d"), the list under the hash of its compressed
    // form ("GameResourceVersion.0a1b2c3d.json.z"), so that files of different releases never replace one
    // another while players download them.
    static std::string ServerFileName(const ResourceVersion& resource);
    static std::string ServerListName(uint32_t zipHashCode);
    // The server name as it goes into a URL: every byte but letters, digits, "-._~/" percent-encoded.
    static std::string UrlPath(const std::string& serverName);
};

}  // namespace ww
