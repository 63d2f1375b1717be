// Publishing a package for the update server: the server folder that the resource service downloads
// from (docs/releasing.md). Used by the release tool and the tests.
//
//   SERVER/version.txt                                  what the game asks first (replaced last)
//   SERVER/Android/GameResourceVersion.<hash>.json.z    the version list, zlib-compressed
//   SERVER/Android/<name>.<hash>                        every file of the package, as it is
#pragma once

#include <string>

#include "framework/ResourceVersionList.h"

namespace ww {

struct ReleaseSummary {
    ResourceVersionList list;
    ResourceVersionList::Digest digest;
    int filesWritten = 0;  // new on the server (the others were there from an earlier release)
    bool unchanged = false;  // the same version with the same files was already published
};

class ResourceRelease {
public:
    static constexpr const char* kVersionFileName = "version.txt";
    static constexpr const char* kUpdateFolder = "Android";

    // The text of "version.txt" for a list: its version and the digest, every number a 32-bit int (a
    // hash above 2^31 is written as the negative number of the same bits).
    static std::string VersionFileText(int version, const ResourceVersionList::Digest& digest);

    // Publishes every file below packageFolder as version `version` into serverFolder. Refuses (false,
    // with the reason) a version older than the one published, and the same version with other files (a
    // player who has it would never be offered them). Files go first, then the list, then version.txt,
    // each written beside its place and renamed into it, so a player never sees a half-published
    // release.
    static bool Publish(const std::string& packageFolder, const std::string& serverFolder, int version,
                        ReleaseSummary& summary, std::string& error);
};

}  // namespace ww
