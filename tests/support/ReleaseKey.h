// A throwaway Ed25519 key pair for the tests that publish and install releases, made once per test
// program at run time (no key is kept in the repository).
#pragma once

#include <string>

#include "framework/ReleaseSignature.h"

namespace ww::test {

struct ReleaseKey {
    std::string publicHex, secretHex;

    static const ReleaseKey& Get() {
        static const ReleaseKey key = [] {
            ReleaseKey k;
            std::string error;
            ReleaseSignature::MakeKeyPair(k.publicHex, k.secretHex, error);
            return k;
        }();
        return key;
    }
};

}  // namespace ww::test
