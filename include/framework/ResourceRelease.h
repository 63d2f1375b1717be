// Publishing a package for the update server: the server folder that the resource service downloads
// from (docs/releasing.md). Used by the release tool and the tests.
//
//   SERVER/version.txt                                  what the game asks first (replaced last), signed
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
    bool resigned = false;   // ... and only version.txt was written again, signed with another key
};

class ResourceRelease {
public:
    static constexpr const char* kVersionFileName = "version.txt";
    static constexpr const char* kUpdateFolder = "Android";

    // What the release's signature covers: the version and everything the game checks the list by,
    // one "name value" line each, after a first line naming the format.
    static std::string SignedMessage(int version, const ResourceVersionList::Digest& digest);
    // The text of "version.txt" for a list: its version and the digest, every number a 32-bit int (a
    // hash above 2^31 is written as the negative number of the same bits), the list's SHA-256 and the
    // Ed25519 signature of SignedMessage, both as hex.
    static std::string VersionFileText(int version, const ResourceVersionList::Digest& digest,
                                       const std::string& signatureHex);

    // Publishes every file below packageFolder as version `version` into serverFolder, signed with the
    // secret key (hex). Refuses (false, with the reason) a version older than the one published, and the
    // same version with other files (a player who has it would never be offered them). Files go first,
    // then the list, then version.txt, each written beside its place and renamed into it, so a player
    // never sees a half-published release.
    static bool Publish(const std::string& packageFolder, const std::string& serverFolder, int version,
                        const std::string& secretKeyHex, ReleaseSummary& summary, std::string& error);
};

}  // namespace ww
