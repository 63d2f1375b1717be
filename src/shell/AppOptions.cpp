/*
 * Turns the command line into an AppOptions in one pass from left to right. A known option takes
 * the argument after it as its value, and the first value that is missing or refused ends the pass
 * with false and a message in error, leaving what was already stored in place. Arguments it does
 * not know go to rest for the caller to judge, so true does not mean that the whole line was
 * understood.
 */
#include "shell/AppOptions.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "framework/ReleaseSignature.h"

namespace ww {

namespace fs = std::filesystem;

namespace {
// Both numbers must fill their side of the first x completely. "540x960" gives 540 and 960; "540x"
// has no second number and "540x960x2" stops at the second x, short of the end, so both are
// refused. w and h may already be changed when it returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return a.ec == std::errc() && b.ec == std::errc() && a.ptr == text.data() + x &&
           b.ptr == text.data() + text.size() && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}
}  // namespace

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop does not meet it again as an option. The next
        // argument is taken whatever it looks like: "--data-dir --seed" names a folder called
        // --seed.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                error = "--data-dir wants a folder, not an empty name";
                return false;
            }
        } else if (a == "--assets") {
            if (!value(v)) return false;
            std::error_code ec;
            if (!fs::is_directory(v, ec)) {
                error = "--assets wants the game content folder; \"" + v + "\" " +
                        (fs::exists(v, ec) ? "is not a folder" : "does not exist");
                return false;
            }
            // Absolute, so that nothing that joins a path to the root can take it twice.
            out.assetRoot = fs::absolute(v, ec).lexically_normal().string();
            // GameApp takes an empty assetRoot as a wish for the default folder, so a failed
            // conversion falls back to the path as typed.
            if (ec) out.assetRoot = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), out.seed);
            // The end check refuses trailing text: "12x" parses as 12 but stops at the x.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "--seed wants a whole number, got \"" + v + "\"";
                return false;
            }
            // Lets 0 count as a chosen seed; without the flag GameApp seeds from the performance
            // counter.
            out.seedSet = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size wants WIDTHxHEIGHT (16 to 8192 each), got \"" + v + "\"";
                return false;
            }
        } else if (a == "--update-url") {
            if (!value(out.updateUrl)) return false;
            if (out.updateUrl.rfind("http://", 0) != 0 && out.updateUrl.rfind("https://", 0) != 0) {
                error = "--update-url wants an http:// or https:// address, got \"" + out.updateUrl + "\"";
                return false;
            }
        } else if (a == "--update-key") {
            if (!value(v)) return false;
            std::vector<unsigned char> key;
            if (!ReleaseSignature::FromHex(v, ReleaseSignature::kPublicKeyBytes, key)) {
                error = "--update-key wants a public key of 64 hex digits, got \"" + v + "\"";
                return false;
            }
            // Repeating the option adds another key, where a repeated --seed or --host replaces
            // the earlier value.
            out.updateKeys.push_back(ReleaseSignature::ToHex(key.data(), key.size()));
        } else if (a == "--host") {
            if (!value(out.host)) return false;
            if (out.host != "desktop" && out.host != "off-android") {
                error = "--host wants desktop or off-android, got \"" + out.host + "\"";
                return false;
            }
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "on" && v != "off") {
                error = "--ads wants on or off, got \"" + v + "\"";
                return false;
            }
            out.adsAvailable = v == "on";
        } else if (a == "--user-source") {
            if (!value(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), out.userSource);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "--user-source wants a whole number, got \"" + v + "\"";
                return false;
            }
        } else {
            out.rest.push_back(a);
        }
    }
    return true;
}

}  // namespace ww
