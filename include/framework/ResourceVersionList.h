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
};

class ResourceVersionList {
public:
    static constexpr const char* kFileName = "GameResourceVersion.json";

    int internalResourceVersion = 0;
    std::vector<ResourceVersion> resources;  // sorted by name

    // Every file below folder (the list file itself left out), hashed.
    static ResourceVersionList Scan(const std::string& folder, int internalVersion, std::string& error);
    // JSON text; the order is stable so that the same files give the same bytes.
    std::string ToJson() const;
    // False with a message naming the file and place when the text is not a version list.
    bool FromJson(const std::string& text, const std::string& fileName, std::string& error);
    const ResourceVersion* Find(const std::string& name) const;

    // Length and CRC-32 of the JSON text, and of its zlib-compressed form: the four numbers a server
    // publishes for a version list.
    struct Digest {
        int64_t length = 0, zipLength = 0;
        uint32_t hashCode = 0, zipHashCode = 0;
    };
    Digest ComputeDigest() const;
    static uint32_t Crc32(const void* data, size_t size);
};

}  // namespace ww
