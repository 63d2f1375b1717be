// Signatures and digests of released resource updates: Ed25519 (libsodium) over what a release
// announces, and SHA-256 of every file. The game carries the public keys it trusts; the private key stays
// with the people who publish (docs/releasing.md). Keys, signatures and digests travel as lower-case hex.
// A build without web requests (the browser build) has no updates and none of this: Available() is
// false, nothing verifies and digests are empty.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ww {

class ReleaseSignature {
public:
    static constexpr size_t kPublicKeyBytes = 32;
    static constexpr size_t kSecretKeyBytes = 64;
    static constexpr size_t kSignatureBytes = 64;
    static constexpr size_t kSha256Bytes = 32;

    static bool Available();
    // Hex of the SHA-256 of the bytes; empty when not Available().
    static std::string Sha256Hex(const void* data, size_t size);
    static std::string Sha256Hex(const std::string& bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

    // SHA-256 over bytes that arrive in pieces.
    class Sha256 {
    public:
        Sha256();
        ~Sha256();
        Sha256(const Sha256&) = delete;
        Sha256& operator=(const Sha256&) = delete;
        void Add(const void* data, size_t size);
        // The digest of everything added; the state starts again empty.
        std::string Hex();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    // A fresh key pair; false with the reason when not Available().
    static bool MakeKeyPair(std::string& publicHex, std::string& secretHex, std::string& error);
    // The public key inside a secret key (libsodium's secret keys carry it); empty when not one.
    static std::string PublicKeyOf(const std::string& secretHex);
    static bool Sign(const std::string& message, const std::string& secretHex, std::string& signatureHex,
                     std::string& error);
    // True when one of the public keys made the signature of the message; false with the reason.
    static bool Verify(const std::string& message, const std::string& signatureHex,
                       const std::vector<std::string>& publicKeysHex, std::string& why);

    static std::string ToHex(const unsigned char* bytes, size_t size);
    // Exactly `size` bytes of lower- or upper-case hex; false otherwise.
    static bool FromHex(const std::string& hex, size_t size, std::vector<unsigned char>& out);
};

}  // namespace ww
