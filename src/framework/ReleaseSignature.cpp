/*
 * Wraps libsodium's SHA-256 and detached Ed25519 signatures, with keys, signatures and digests
 * passed in and out as hex text. MakeKeyPair yields the secret that Sign takes and the public key
 * that Verify looks for in its list. Ready starts the library before the first use, and the key
 * and signature methods give up when it fails. Decoded secret keys are wiped once used; the hex
 * strings remain the caller's to look after.
 */
#include "framework/ReleaseSignature.h"

#include <sodium.h>

namespace ww {

namespace {

// libsodium picks its fastest code paths once; safe to call again and from several threads.
bool Ready() {
    // sodium_init gives 0 the first time, 1 when it was already started and -1 on failure, so both
    // 0 and 1 count as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

bool ReleaseSignature::Available() {
    return Ready();
}

struct ReleaseSignature::Sha256::State {
    crypto_hash_sha256_state state;
};

ReleaseSignature::Sha256::Sha256() : m_state(std::make_unique<State>()) {
    Ready();
    crypto_hash_sha256_init(&m_state->state);
}

// Defaulted here because unique_ptr needs the complete State to delete it.
ReleaseSignature::Sha256::~Sha256() = default;

void ReleaseSignature::Sha256::Add(const void* data, size_t size) {
    crypto_hash_sha256_update(&m_state->state, static_cast<const unsigned char*>(data), size);
}

// Ends the hash and starts a new one, so the object can be used again; a second call straight away
// gives the digest of no data.
std::string ReleaseSignature::Sha256::Hex() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&m_state->state, digest);
    crypto_hash_sha256_init(&m_state->state);
    return ToHex(digest, sizeof digest);
}

std::string ReleaseSignature::Sha256Hex(const void* data, size_t size) {
    Sha256 h;
    h.Add(data, size);
    return h.Hex();
}

bool ReleaseSignature::MakeKeyPair(std::string& publicHex, std::string& secretHex, std::string& error) {
    if (!Ready()) return error = "libsodium did not start", false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    publicHex = ToHex(pk, sizeof pk);
    secretHex = ToHex(sk, sizeof sk);
    sodium_memzero(sk, sizeof sk);
    return true;
}

std::string ReleaseSignature::PublicKeyOf(const std::string& secretHex) {
    std::vector<unsigned char> sk;
    if (!Ready() || !FromHex(secretHex, kSecretKeyBytes, sk)) return {};
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    // An Ed25519 secret key in libsodium's form carries its public key in the second half, so this
    // only copies it out.
    crypto_sign_ed25519_sk_to_pk(pk, sk.data());
    sodium_memzero(sk.data(), sk.size());
    return ToHex(pk, sizeof pk);
}

bool ReleaseSignature::Sign(const std::string& message, const std::string& secretHex, std::string& signatureHex,
                            std::string& error) {
    // FromHex checks lengths against our constants while libsodium reads by its own, so the two
    // must agree or a call would run past a buffer.
    static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES && kSignatureBytes == crypto_sign_BYTES &&
                  kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES && kSha256Bytes == crypto_hash_sha256_BYTES);
    if (!Ready()) return error = "libsodium did not start", false;
    std::vector<unsigned char> sk;
    if (!FromHex(secretHex, kSecretKeyBytes, sk))
        return error = "the secret key is not " + std::to_string(kSecretKeyBytes * 2) + " hex digits", false;
    unsigned char sig[crypto_sign_BYTES];
    // The null is the place for the signature's length, which is fixed.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk.data());
    sodium_memzero(sk.data(), sk.size());
    signatureHex = ToHex(sig, sizeof sig);
    return true;
}

// One matching key is enough, and why is set only on failure.
bool ReleaseSignature::Verify(const std::string& message, const std::string& signatureHex,
                              const std::vector<std::string>& publicKeysHex, std::string& why) {
    if (!Ready()) return why = "libsodium did not start", false;
    std::vector<unsigned char> sig, pk;
    if (!FromHex(signatureHex, kSignatureBytes, sig))
        return why = "the signature is not " + std::to_string(kSignatureBytes * 2) + " hex digits", false;
    if (publicKeysHex.empty()) return why = "the game trusts no key", false;
    for (const std::string& key : publicKeysHex) {
        // A malformed key is passed over and does not spoil the rest: with a bad key, A and B
        // listed, a signature by B fails on A and succeeds on B.
        if (!FromHex(key, kPublicKeyBytes, pk)) continue;
        if (crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                        message.size(), pk.data()) == 0)
            return true;
    }
    why = "the signature is not made by a key the game trusts";
    return false;
}

}  // namespace ww
