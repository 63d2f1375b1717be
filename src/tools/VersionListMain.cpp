// Writes the version list of the built package: every file below the asset root with its length and
// CRC-32, plus the digest a server publishes for the list. Run by the build after the assets.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/ResourceVersionList.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s ASSET_ROOT [INTERNAL_RESOURCE_VERSION]\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    int version = argc == 3 ? std::atoi(argv[2]) : 1;
    std::string error;
    ww::ResourceVersionList list = ww::ResourceVersionList::Scan(root, version, error);
    if (!error.empty()) {
        std::fprintf(stderr, "version list: %s\n", error.c_str());
        return 1;
    }
    std::string out = root + "/" + ww::ResourceVersionList::kFileName;
    std::string text = list.ToJson();
    // Unchanged content is not rewritten, so the file's time stays put between builds.
    std::ifstream old(out, std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous != text) {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f) {
            std::fprintf(stderr, "version list: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    ww::ResourceVersionList::Digest d = list.ComputeDigest();
    std::printf("version list: %zu files, version %d, length %lld, hash %u, zip length %lld, zip hash %u\n",
                list.resources.size(), version, static_cast<long long>(d.length), d.hashCode,
                static_cast<long long>(d.zipLength), d.zipHashCode);
    return 0;
}
