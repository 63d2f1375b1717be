// Release signatures in a build without web requests (the browser build): no updates, nothing verifies.
#include "framework/ReleaseSignature.h"

namespace ww {

namespace {
// The reason the failing calls hand back in their error or why argument.
const char* kNone = "release signatures are not part of this build";
}

bool ReleaseSignature::Available() {
    return false;
}

struct ReleaseSignature::Sha256::State {};

ReleaseSignature::Sha256::Sha256() = default;
ReleaseSignature::Sha256::~Sha256() = default;
void ReleaseSignature::Sha256::Add(const void*, size_t) {}
// Add keeps nothing, so there is no digest to give; empty text equals no listed SHA-256.
std::string ReleaseSignature::Sha256::Hex() {
    return {};
}

std::string ReleaseSignature::Sha256Hex(const void*, size_t) {
    return {};
}

bool ReleaseSignature::MakeKeyPair(std::string&, std::string&, std::string& error) {
    return error = kNone, false;
}

// An empty result is how ResourceRelease::Publish learns that the signing key cannot be used, so
// it stops before scanning the package.
std::string ReleaseSignature::PublicKeyOf(const std::string&) {
    return {};
}

bool ReleaseSignature::Sign(const std::string&, const std::string&, std::string&, std::string& error) {
    return error = kNone, false;
}

bool ReleaseSignature::Verify(const std::string&, const std::string&, const std::vector<std::string>&, std::string& why) {
    return why = kNone, false;
}

}  // namespace ww
