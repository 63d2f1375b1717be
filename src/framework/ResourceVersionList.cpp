#include "framework/ResourceVersionList.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ww {

namespace fs = std::filesystem;
using nlohmann::json;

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

ResourceVersionList ResourceVersionList::Scan(const std::string& folder, int internalVersion,
                                              std::string& error) {
    ResourceVersionList list;
    list.internalResourceVersion = internalVersion;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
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
        std::string rel = fs::relative(it->path(), folder).generic_string();
        if (rel == kFileName) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        list.resources.push_back(
            {rel, static_cast<int64_t>(bytes.size()), Crc32(bytes.data(), bytes.size())});
    }
    std::sort(list.resources.begin(), list.resources.end(),
              [](const ResourceVersion& a, const ResourceVersion& b) { return a.name < b.name; });
    return list;
}

std::string ResourceVersionList::ToJson() const {
    json res = json::array();
    for (auto& r : resources)
        res.push_back({{"Name", r.name}, {"Length", r.length}, {"HashCode", r.hashCode}});
    json doc = {{"InternalResourceVersion", internalResourceVersion}, {"Resources", std::move(res)}};
    return doc.dump(1) + "\n";
}

bool ResourceVersionList::FromJson(const std::string& text, const std::string& fileName, std::string& error) {
    resources.clear();
    json doc;
    try {
        doc = json::parse(text);
        internalResourceVersion = doc.at("InternalResourceVersion").get<int>();
        const json& res = doc.at("Resources");
        for (size_t i = 0; i < res.size(); ++i) {
            const json& r = res.at(i);
            try {
                resources.push_back({r.at("Name").get<std::string>(), r.at("Length").get<int64_t>(),
                                     r.at("HashCode").get<uint32_t>()});
            } catch (const json::exception& e) {
                error = fileName + ": Resources[" + std::to_string(i) + "]: " + e.what();
                return false;
            }
        }
    } catch (const json::exception& e) {
        error = fileName + ": " + e.what();
        return false;
    }
    std::sort(resources.begin(), resources.end(),
              [](const ResourceVersion& a, const ResourceVersion& b) { return a.name < b.name; });
    return true;
}

const ResourceVersion* ResourceVersionList::Find(const std::string& name) const {
    auto it = std::lower_bound(resources.begin(), resources.end(), name,
                               [](const ResourceVersion& r, const std::string& n) { return r.name < n; });
    return it != resources.end() && it->name == name ? &*it : nullptr;
}

ResourceVersionList::Digest ResourceVersionList::ComputeDigest() const {
    std::string text = ToJson();
    Digest d;
    d.length = static_cast<int64_t>(text.size());
    d.hashCode = Crc32(text.data(), text.size());
    uLongf zipSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<Bytef> zipped(zipSize);
    if (compress2(zipped.data(), &zipSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) == Z_OK) {
        d.zipLength = static_cast<int64_t>(zipSize);
        d.zipHashCode = Crc32(zipped.data(), zipSize);
    }
    return d;
}

}  // namespace ww
