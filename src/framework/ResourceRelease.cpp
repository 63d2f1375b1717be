/*
 * Builds a signed resource release on disk from a package folder. Publish scans the folder into a
 * version list, signs the text SignedMessage makes of the list's digest, and compares the result
 * with the version file already in the server folder. Then it copies the files and the compressed
 * list, and it replaces the version file last. Failures come back as false with a text in error.
 */
#include "framework/ResourceRelease.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/DurableFile.h"
#include "framework/ReleaseSignature.h"

namespace ww {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A file of the release; one already there with the same bytes is kept.
bool PutFile(const fs::path& target, const std::string& bytes, bool& written, std::string& error) {
    std::string old;
    written = false;
    // written stays false here, so Publish does not count a file that was there already.
    if (fs::exists(target) && ReadFile(target, old) && old == bytes) return true;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return error = "cannot make " + target.parent_path().string() + ": " + ec.message(), false;
    written = true;
    return ReplaceFileDurably(target, bytes, error);
}

}  // namespace

// The signature covers exactly these bytes, so whoever verifies it must rebuild the same text; a
// changed label, order or line end makes existing signatures fail. The hashes go in as the digest
// holds them, not in the signed 32-bit form that VersionFileText writes.
std::string ResourceRelease::SignedMessage(int version, const ResourceVersionList::Digest& d) {
    return "Wickwater resource release 1\n"
           "InternalResourceVersion " + std::to_string(version) + "\n"
           "VersionListLength " + std::to_string(d.length) + "\n"
           "VersionListHashCode " + std::to_string(d.hashCode) + "\n"
           "VersionListZipLength " + std::to_string(d.zipLength) + "\n"
           "VersionListZipHashCode " + std::to_string(d.zipHashCode) + "\n"
           "VersionListSha256 " + d.sha256 + "\n";
}

std::string ResourceRelease::VersionFileText(int version, const ResourceVersionList::Digest& d,
                                             const std::string& signatureHex) {
    // Hashes go into the file as signed 32-bit numbers: 4294967295 is written as -1. Publish casts
    // back to uint32_t when it compares.
    auto as32 = [](uint32_t v) { return static_cast<int32_t>(v); };
    json doc = {{"InternalResourceVersion", version},
                {"VersionListLength", static_cast<int32_t>(d.length)},
                {"VersionListHashCode", as32(d.hashCode)},
                {"VersionListZipLength", static_cast<int32_t>(d.zipLength)},
                {"VersionListZipHashCode", as32(d.zipHashCode)},
                {"VersionListSha256", d.sha256},
                {"Signature", signatureHex}};
    return doc.dump(1) + "\n";
}

bool ResourceRelease::Publish(const std::string& packageFolder, const std::string& serverFolder, int version,
                              const std::string& secretKeyHex, ReleaseSummary& summary, std::string& error) {
    if (version < 0) return error = "the version must be 0 or more, not " + std::to_string(version), false;
    summary = {};
    // Scan reports failure through error alone, so text left from an earlier call would look like
    // a failed scan.
    error.clear();
    // The key is tried first, so a bad one is refused before the folder is scanned.
    if (ReleaseSignature::PublicKeyOf(secretKeyHex).empty())
        return error = ReleaseSignature::Available() ? "the signing key is not a secret key (128 hex digits)"
                                                     : "release signatures are not part of this build",
               false;
    summary.list = ResourceVersionList::Scan(packageFolder, version, error);
    if (!error.empty()) return false;
    std::string why;
    for (const ResourceVersion& r : summary.list.resources)
        if (!ResourceVersionList::CheckName(r.name, why))
            return error = packageFolder + ": the file \"" + r.name + "\" cannot be published: " + why, false;
    summary.digest = summary.list.ComputeDigest();
    if (summary.digest.zipLength <= 0) return error = "the version list could not be compressed", false;
    std::string signature;
    if (!ReleaseSignature::Sign(SignedMessage(version, summary.digest), secretKeyHex, signature, error)) return false;
    std::string versionText = VersionFileText(version, summary.digest, signature);

    fs::path server(serverFolder), updates = server / kUpdateFolder;
    std::string published;
    // Without a readable version file this counts as a first release, and the comparisons are
    // skipped.
    if (ReadFile(server / kVersionFileName, published)) {
        json doc = json::parse(published, nullptr, false);
        auto v = doc.is_object() ? doc.find("InternalResourceVersion") : doc.end();
        auto h = doc.is_object() ? doc.find("VersionListZipHashCode") : doc.end();
        if (v == doc.end() || !v->is_number_integer())
            return error = (server / kVersionFileName).string() + " is not a version file; move it away first", false;
        int old = v->get<int>();
        bool same = h != doc.end() && h->is_number_integer() &&
                    static_cast<uint32_t>(h->get<int64_t>()) == summary.digest.zipHashCode;
        // With version 5 published, 4 is refused here, 5 passes only if the compressed list has
        // the same hash, and 6 goes on to the copying.
        if (old > version)
            return error = "version " + std::to_string(old) + " is published already; " + std::to_string(version) +
                           " is older",
                   false;
        if (old == version && !same)
            return error = "version " + std::to_string(version) +
                           " is published already with other files; give this release a higher version",
                   false;
        if (old == version) {
            summary.unchanged = true;
            if (published == versionText) return true;
            summary.resigned = true;  // the same release under another key (or first signed now)
            return ReplaceFileDurably(server / kVersionFileName, versionText, error);
        }
    }
    for (const ResourceVersion& r : summary.list.resources) {
        std::string bytes;
        if (!ReadFile(fs::path(packageFolder) / r.name, bytes))
            return error = "cannot read " + (fs::path(packageFolder) / r.name).string(), false;
        // The list comes from an earlier read of the folder. A file edited since then would not
        // match its signed entry, so publishing stops before the version file is touched.
        if (static_cast<int64_t>(bytes.size()) != r.length || ResourceVersionList::Crc32(bytes.data(), bytes.size()) != r.hashCode)
            return error = (fs::path(packageFolder) / r.name).string() + " changed while it was published", false;
        bool written = false;
        if (!PutFile(updates / ResourceVersionList::ServerFileName(r), bytes, written, error)) return false;
        summary.filesWritten += written;
    }
    bool written = false;
    if (!PutFile(updates / ResourceVersionList::ServerListName(summary.digest.zipHashCode), summary.list.Compressed(),
                 written, error))
        return false;
    // Last, because this file points clients at the list and the files: until it is replaced they
    // go on with the former release, and afterwards everything it names is in place.
    return ReplaceFileDurably(server / kVersionFileName, versionText, error);
}

}  // namespace ww
