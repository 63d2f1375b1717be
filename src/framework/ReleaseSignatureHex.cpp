/*
 * Turns bytes into lower-case hex text and back, two digits a byte, the high half first.
 */
#include "framework/ReleaseSignature.h"

namespace ww {

std::string ReleaseSignature::ToHex(const unsigned char* bytes, size_t size) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

bool ReleaseSignature::FromHex(const std::string& hex, size_t size, std::vector<unsigned char>& out) {
    // A wrong length is refused before out is touched. A bad digit further on returns false with
    // out partly filled, so out counts only when the result is true.
    if (hex.size() != size * 2) return false;
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    out.assign(size, 0);
    for (size_t i = 0; i < size; ++i) {
        int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace ww
