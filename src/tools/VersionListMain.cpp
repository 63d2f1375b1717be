// The resource version tool.
//   ww-version-list ASSET_ROOT [VERSION]            writes the package's version list (run by the build)
//   ww-version-list publish ASSET_ROOT SERVER VERSION
//                                                   puts the package on the update server's folder
// docs/releasing.md tells the people who release the game how to use it.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "framework/ResourceRelease.h"
#include "framework/ResourceVersionList.h"

namespace {

// Gives back exit code 2 for a malformed command line, so main can return the call directly; work
// that starts and then fails exits with 1 instead.
int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s ASSET_ROOT [INTERNAL_RESOURCE_VERSION]\n"
                 "       %s publish ASSET_ROOT SERVER_FOLDER INTERNAL_RESOURCE_VERSION\n",
                 program, program);
    return 2;
}

// from_chars takes no leading space or plus sign and reports a number too big for int through ec.
// Comparing r.ptr with end makes the whole text count: "12a" stops at the 'a' and is refused, and
// so is an empty argument. A refused "-3" has already been stored in out, so out must not be used
// after false.
bool ParseVersion(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 0;
}

void PrintDigest(const char* what, const ww::ResourceVersionList& list, const ww::ResourceVersionList::Digest& d) {
    // The casts match %lld, which needs exactly long long whatever type the digest's lengths have.
    std::printf("%s: %zu files, version %d, length %lld, hash %u, zip length %lld, zip hash %u\n", what,
                list.resources.size(), list.internalResourceVersion, static_cast<long long>(d.length), d.hashCode,
                static_cast<long long>(d.zipLength), d.zipHashCode);
}

int WriteList(const std::string& root, int version) {
    std::string error;
    ww::ResourceVersionList list = ww::ResourceVersionList::Scan(root, version, error);
    // Failure is judged by the error text, not by the list, so the list is used only once error is
    // known to be empty.
    if (!error.empty()) {
        std::fprintf(stderr, "version list: %s\n", error.c_str());
        return 1;
    }
    std::string out = root + "/" + ww::ResourceVersionList::kFileName;
    std::string text = list.ToJson();
    // Unchanged content is not rewritten, so the file's time stays put between builds.
    std::ifstream old(out, std::ios::binary);
    // A missing file leaves previous empty, so a first build goes on to write. Both streams are
    // binary, which keeps the comparison byte for byte on platforms that translate line ends.
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous != text) {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f) {
            std::fprintf(stderr, "version list: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    PrintDigest("version list", list, list.ComputeDigest());
    return 0;
}

int Publish(const std::string& root, const std::string& server, int version) {
    ww::ReleaseSummary summary;
    std::string error;
    if (!ww::ResourceRelease::Publish(root, server, version, summary, error)) {
        std::fprintf(stderr, "publish: %s\n", error.c_str());
        return 1;
    }
    // Publishing the same release twice counts as success, so a repeated run exits with 0.
    if (summary.unchanged) {
        std::printf("publish: version %d with these files is on %s already; nothing written\n", version,
                    server.c_str());
        return 0;
    }
    PrintDigest("published", summary.list, summary.digest);
    std::printf("publish: %d new files in %s/%s, then %s\n", summary.filesWritten, server.c_str(),
                ww::ResourceRelease::kUpdateFolder, ww::ResourceRelease::kVersionFileName);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The version used when the list form is run with ASSET_ROOT alone.
    int version = 1;
    // Tested before the argument count, so a first argument of "publish" is never taken for an
    // asset root.
    if (argc >= 2 && std::strcmp(argv[1], "publish") == 0) {
        if (argc != 5) return Usage(argv[0]);
        if (!ParseVersion(argv[4], version)) {
            std::fprintf(stderr, "publish: the version must be a whole number from 0, not \"%s\"\n", argv[4]);
            return 2;
        }
        return Publish(argv[2], argv[3], version);
    }
    if (argc < 2 || argc > 3) return Usage(argv[0]);
    if (argc == 3 && !ParseVersion(argv[2], version)) {
        std::fprintf(stderr, "version list: the version must be a whole number from 0, not \"%s\"\n", argv[2]);
        return 2;
    }
    return WriteList(argv[1], version);
}
