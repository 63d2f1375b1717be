// The resource version tool.
//   ww-version-list ASSET_ROOT [VERSION]            writes the package's version list (run by the build)
//   ww-version-list publish [--key FILE] ASSET_ROOT SERVER VERSION
//                                                   puts the package on the update server's folder, signed
//                                                   with the secret key in FILE (or $WW_RELEASE_KEY_FILE)
//   ww-version-list keygen FILE                     makes a key pair: the secret key into FILE (new, only
//                                                   its owner may read it), the public key printed
// docs/releasing.md tells the people who release the game how to use it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "framework/ReleaseSignature.h"
#include "framework/ResourceRelease.h"
#include "framework/ResourceVersionList.h"

namespace {

// Returns 2, the status for a wrong call, so that main can return it directly; work that was tried
// and failed gives 1.
int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s ASSET_ROOT [INTERNAL_RESOURCE_VERSION]\n"
                 "       %s publish [--key SECRET_KEY_FILE] ASSET_ROOT SERVER_FOLDER INTERNAL_RESOURCE_VERSION\n"
                 "       %s keygen SECRET_KEY_FILE\n"
                 "publish signs with the key in SECRET_KEY_FILE, else in the file $WW_RELEASE_KEY_FILE names\n",
                 program, program, program);
    return 2;
}

// The whole text must be a number: "12" gives 12, while "12a" stops early, an empty text has no
// digits and "99999999999" does not fit an int. "-1" does parse and is refused by the last test,
// after out was already set, so callers must not use out when this returns false.
bool ParseVersion(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 0;
}

void PrintDigest(const char* what, const ww::ResourceVersionList& list, const ww::ResourceVersionList::Digest& d) {
    std::printf("%s: %zu files, version %d, length %lld, hash %u, zip length %lld, zip hash %u\n", what,
                list.resources.size(), list.internalResourceVersion, static_cast<long long>(d.length), d.hashCode,
                static_cast<long long>(d.zipLength), d.zipHashCode);
}

// Scans the package, turns the list into JSON and compares that with the file on disk before
// writing. The digest is printed whether or not the file was rewritten, so the build output always
// shows the current state.
int WriteList(const std::string& root, int version) {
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
    // A list that does not exist yet reads as an empty text, which differs from the JSON and so
    // leads to the first write. Both streams are binary, so the comparison is byte for byte.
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

// The secret key from its file: hex on the first line. A file that others may read is named in a warning.
bool ReadSecretKey(const std::string& path, std::string& key, std::string& error) {
    struct stat st {};
    // The comma operator stores the message and then yields false, so each of these returns
    // reports and fails in one expression.
    if (::stat(path.c_str(), &st) != 0) return error = "cannot read the key file " + path + ": " + std::strerror(errno), false;
    if (!S_ISREG(st.st_mode)) return error = "the key file " + path + " is not a regular file", false;
    // Any group or other permission bit triggers this: mode 0640 warns, 0600 does not. It is only
    // a warning, and the key is still used.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        std::fprintf(stderr, "publish: warning: others may read the key file %s (chmod 600 it)\n", path.c_str());
    std::ifstream in(path);
    // Only the first line counts. Trailing carriage returns and spaces are dropped, so a key file
    // saved with Windows line ends still reads.
    std::getline(in, key);
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    // Deriving the public key doubles as the format check: an empty result means the text cannot
    // serve as a secret key.
    if (ww::ReleaseSignature::PublicKeyOf(key).empty())
        return error = path + " holds no secret key (128 hex digits, as keygen writes)", false;
    return true;
}

// The pair is made before the file is opened, so a failure there leaves no empty key file behind.
int KeyGen(const std::string& path) {
    std::string pub, secret, error;
    if (!ww::ReleaseSignature::MakeKeyPair(pub, secret, error)) {
        std::fprintf(stderr, "keygen: %s\n", error.c_str());
        return 1;
    }
    // O_EXCL makes the call fail when the path exists, so an old key cannot be overwritten, even
    // by two runs at once. The mode is given at creation, so there is no moment when the file has
    // wider permissions than its owner's.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "keygen: cannot make %s: %s (an existing key is never replaced)\n", path.c_str(),
                     std::strerror(errno));
        return 1;
    }
    secret += "\n";
    // A short write counts as a failure, and fsync must succeed before the key is reported as
    // stored.
    bool ok = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    // close stands first because && stops at the first false: the other way round, a failed write
    // would leave the descriptor open.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "keygen: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("secret key in %s (keep it out of the repository)\npublic key: %s\n", path.c_str(), pub.c_str());
    return 0;
}

// A key file given by the caller wins over the environment variable. Returns 2 when no key is
// named, 1 when reading the key or publishing fails, and 0 otherwise, including when the server
// already has this version.
int Publish(const std::string& root, const std::string& server, int version, std::string keyFile) {
    if (keyFile.empty()) {
        const char* env = std::getenv("WW_RELEASE_KEY_FILE");
        keyFile = env ? env : "";
    }
    if (keyFile.empty()) {
        std::fprintf(stderr, "publish: no signing key: give --key FILE or set WW_RELEASE_KEY_FILE\n");
        return 2;
    }
    ww::ReleaseSummary summary;
    std::string error, key;
    // || stops at the first failure, so nothing is published without a readable key, and error
    // holds the reason from whichever step failed.
    if (!ReadSecretKey(keyFile, key, error) || !ww::ResourceRelease::Publish(root, server, version, key, summary, error)) {
        std::fprintf(stderr, "publish: %s\n", error.c_str());
        return 1;
    }
    std::printf("publish: signed with the key %s\n", ww::ReleaseSignature::PublicKeyOf(key).c_str());
    // Tested before unchanged, so a run that only renewed the signature is not reported as having
    // written nothing.
    if (summary.resigned) {
        std::printf("publish: version %d with these files is on %s already; only %s signed again\n", version,
                    server.c_str(), ww::ResourceRelease::kVersionFileName);
        return 0;
    }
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

// The command words are matched before anything else, so an asset folder named publish or keygen
// has to be given as a path such as ./publish. Without a command the arguments are those of the
// plain version list.
int main(int argc, char** argv) {
    int version = 1;
    if (argc >= 2 && std::strcmp(argv[1], "keygen") == 0) {
        if (argc != 3) return Usage(argv[0]);
        return KeyGen(argv[2]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "publish") == 0) {
        std::string keyFile;
        int first = 2;
        // The option is recognised only directly after publish, not behind the other arguments.
        if (argc >= 4 && std::strcmp(argv[2], "--key") == 0) {
            keyFile = argv[3];
            first = 4;
        }
        // first is the index of ASSET_ROOT, with the server and version after it. Without --key it
        // is 2 and argc must be 5; with --key FILE it is 4 and argc must be 7, the version being
        // argv[6].
        if (argc != first + 3) return Usage(argv[0]);
        if (!ParseVersion(argv[first + 2], version)) {
            std::fprintf(stderr, "publish: the version must be a whole number from 0, not \"%s\"\n", argv[first + 2]);
            return 2;
        }
        return Publish(argv[first], argv[first + 1], version, keyFile);
    }
    if (argc < 2 || argc > 3) return Usage(argv[0]);
    // The version is parsed only when given; otherwise the 1 set at the top stays.
    if (argc == 3 && !ParseVersion(argv[2], version)) {
        std::fprintf(stderr, "version list: the version must be a whole number from 0, not \"%s\"\n", argv[2]);
        return 2;
    }
    return WriteList(argv[1], version);
}
