// Checks the built asset package the way the game will read it: every texture decodes and shows
// something, every sound is a WAV the mixer can open, the font is there. The package is found by
// listing it, so an asset added later is checked without touching this file.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kPackage = WW_PACKAGE_DIR;
const fs::path kTextures = kPackage / "GameRes" / "Textures";
const fs::path kSounds = kPackage / "GameRes" / "AudioClip";
const fs::path kArtSource = fs::path(WW_SOURCE_DIR) / "assets" / "art";
const fs::path kSoundSource = fs::path(WW_SOURCE_DIR) / "assets" / "sounds";

// Files below dir whose name ends with suffix, sorted so failures come out in a stable order.
std::vector<fs::path> FilesEndingWith(const fs::path& dir, const std::string& suffix) {
    std::vector<fs::path> found;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a PNG as 32-bit RGBA (byte order R, G, B, A in memory), or null.
Surface LoadRgba(const fs::path& path) {
    Surface loaded(IMG_Load(path.string().c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const uint8_t* PixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

class AssetPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(AssetPackage, EveryTextureLoadsAndIsNotBlank) {
    const auto pngs = FilesEndingWith(kTextures, ".png");
    ASSERT_FALSE(pngs.empty()) << "no textures in " << kTextures;
    for (const auto& png : pngs) {
        SCOPED_TRACE(png.string());
        Surface s = LoadRgba(png);
        ASSERT_TRUE(s) << IMG_GetError();
        int visible = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = PixelAt(s.get(), x, y);
                if (p[3] == 0) continue;
                ++visible;
                if (colours.size() < 2) colours.insert(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
            }
        }
        EXPECT_GT(visible, 0) << "fully transparent";
        EXPECT_GT(colours.size(), 1u) << "a single flat colour";
    }
}

// rsvg-convert renders at the SVG's own width and height (and at half of it); a PNG of another size would be drawn at the
// wrong world size, since sprites map 100 pixels to a unit.
TEST_F(AssetPackage, EverySvgIsRasterisedAtItsOwnSize) {
    const auto svgs = FilesEndingWith(kArtSource, ".svg");
    ASSERT_FALSE(svgs.empty()) << "no art in " << kArtSource;
    const std::regex root(R"re(<svg\b[^>]*?\swidth="(\d+)"[^>]*?\sheight="(\d+)")re");
    for (const auto& svg : svgs) {
        SCOPED_TRACE(svg.string());
        std::smatch m;
        const std::string text = ReadText(svg);
        ASSERT_TRUE(std::regex_search(text, m, root)) << "the <svg> element needs pixel width and height";
        fs::path png = kTextures / fs::relative(svg, kArtSource);
        png.replace_extension(".png");
        Surface s = LoadRgba(png);
        ASSERT_TRUE(s) << "missing from the package: " << png;
        EXPECT_EQ(s->w, std::stoi(m[1].str()));
        EXPECT_EQ(s->h, std::stoi(m[2].str()));
        // And at half that size for small screens, which the texture cache takes only when it matches.
        fs::path half = png.parent_path() / (png.stem().string() + "@half.png");
        Surface h = LoadRgba(half);
        ASSERT_TRUE(h) << "missing from the package: " << half;
        EXPECT_LE(std::abs(h->w * 2 - s->w), 1);
        EXPECT_LE(std::abs(h->h * 2 - s->h), 1);
    }
}

// The sizes the levels are built around (100 pixels per unit, UI at 1080 x 1920).
TEST_F(AssetPackage, WorldSpritesHaveTheirWorldSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {
        {"World/background.png", 1080, 1920},  // the whole 10.8 x 19.2 view
        {"World/background_garden.png", 1080, 1920},
        {"World/crate.png", 100, 100},         // a 1 x 1 crate
        {"World/water.png", 100, 100},         // a 1 x 1 tile
        {"World/conveyor.png", 100, 50},       // a belt is 0.5 units high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = LoadRgba(kTextures / c.name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, c.w);
        EXPECT_EQ(s->h, c.h);
    }
}

// A tile laid beside itself puts its last column next to its first (or its last row above its first):
// they must nearly match, or the water and the belt show a seam every unit.
double EdgeDifference(const SDL_Surface* s, bool acrossWidth) {
    const int n = acrossWidth ? s->h : s->w;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* first = acrossWidth ? PixelAt(s, 0, i) : PixelAt(s, i, 0);
        const uint8_t* last = acrossWidth ? PixelAt(s, s->w - 1, i) : PixelAt(s, i, s->h - 1);
        for (int c = 0; c < 4; ++c)
            total += std::abs(int(first[c]) - int(last[c]));
    }
    return total / (n * 4.0);  // mean difference per channel
}

TEST_F(AssetPackage, TilesJoinWithoutASeam) {
    struct Case {
        const char* name;
        bool sideBySide, stacked;
    };
    const Case cases[] = {
        {"World/water.png", true, false},  // the surface row
        {"World/water_body.png", true, true},
        {"World/conveyor.png", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = LoadRgba(kTextures / c.name);
        ASSERT_TRUE(s);
        if (c.sideBySide) {
            EXPECT_LT(EdgeDifference(s.get(), true), 12.0) << "left and right edges differ";
        }
        if (c.stacked) {
            EXPECT_LT(EdgeDifference(s.get(), false), 12.0) << "top and bottom edges differ";
        }
    }
}

// Sidecars are checked when the package is built; here they are checked against their texture.
TEST_F(AssetPackage, SpriteSidecarsFitTheirTexture) {
    for (const auto& sidecar : FilesEndingWith(kTextures, ".sprite.json")) {
        SCOPED_TRACE(sidecar.string());
        const auto json = nlohmann::json::parse(ReadText(sidecar), nullptr, false);
        ASSERT_TRUE(json.is_object());
        std::string stem = sidecar.string();
        stem.resize(stem.size() - std::string(".sprite.json").size());
        Surface s = LoadRgba(stem + ".png");
        ASSERT_TRUE(s) << "no texture beside the sidecar";
        for (const auto& [key, value] : json.items()) {
            EXPECT_TRUE(key == "pivot" || key == "border" || key == "pixelsPerUnit") << key;
        }
        if (json.contains("border")) {
            const auto& b = json["border"];
            ASSERT_TRUE(b.is_array() && b.size() == 4);
            // left + right and bottom + top must leave a middle to stretch.
            EXPECT_LT(b[0].get<double>() + b[2].get<double>(), s->w);
            EXPECT_LT(b[1].get<double>() + b[3].get<double>(), s->h);
        }
        if (json.contains("pivot")) {
            const auto& p = json["pivot"];
            ASSERT_TRUE(p.is_array() && p.size() == 2);
            for (const auto& v : p)
                EXPECT_TRUE(v.get<double>() >= 0 && v.get<double>() <= 1);
        }
    }
}

struct Wav {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    explicit Wav(const fs::path& path) {
        if (!SDL_LoadWAV(path.string().c_str(), &spec, &data, &length)) data = nullptr;
    }
    ~Wav() { SDL_FreeWAV(data); }
    Wav(const Wav&) = delete;
    Wav& operator=(const Wav&) = delete;
};

TEST_F(AssetPackage, EverySoundIsAShortCleanMonoWavAndEveryTuneALoopOfOneToTwoMinutes) {
    const auto wavs = FilesEndingWith(kSounds, ".wav");
    ASSERT_FALSE(wavs.empty()) << "no sounds in " << kSounds;
    int tunes = 0;
    for (const auto& wav : wavs) {
        SCOPED_TRACE(wav.string());
        Wav w(wav);
        ASSERT_NE(w.data, nullptr) << SDL_GetError();
        EXPECT_EQ(w.spec.format, AUDIO_S16LSB);
        EXPECT_EQ(w.spec.channels, 1);
        // Music comes from a score: 22.05 kHz (IMA ADPCM in the file, 16-bit once SDL has read it), a loop
        // of 60 to 120 seconds that fills whole ADPCM blocks, so no padding clicks at the turn.
        if (fs::exists(kSoundSource / wav.filename().replace_extension(".music"))) {
            ++tunes;
            EXPECT_EQ(w.spec.freq, 22050);
            const double seconds = w.length / 2 / 22050.0;
            EXPECT_GE(seconds, 60.0);
            EXPECT_LE(seconds, 120.0);
            EXPECT_EQ(w.length / 2 % 505, 0u) << "the loop ends inside an ADPCM block";
            const auto* s = reinterpret_cast<const int16_t*>(w.data);
            const Uint32 n = w.length / 2;
            int tailPeak = 0;
            for (Uint32 i = n - 64; i < n; ++i) tailPeak = std::max(tailPeak, std::abs(int(s[i])));
            EXPECT_GT(tailPeak, 0) << "the loop's end is silent padding";
            continue;
        }
        EXPECT_EQ(w.spec.freq, 44100);
        ASSERT_GT(w.length, 0u);
        const auto* samples = reinterpret_cast<const int16_t*>(w.data);
        int peak = 0;
        for (Uint32 i = 0; i < w.length / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        // Audible, yet with headroom: a full-scale peak means the recipe clipped or skipped its gain -n.
        EXPECT_GT(peak, 32767 / 10);
        EXPECT_LT(peak, 32767 * 9 / 10);
        EXPECT_LT(w.length / 2, 44100u * 10) << "longer than 10 seconds";
    }
    EXPECT_GE(tunes, 2) << "a menu tune and a level tune";
}

TEST_F(AssetPackage, EverySoundTheGamePlaysExists) {
    const char* names[] = {"button.wav",      "Switch.wav",          "ballon.wav", "bg_gameplay.wav",
                           "boom.wav",        "characterunlock.wav", "coins.wav",  "freeprize.wav",
                           "jumpinwater.wav", "redClick.wav",        "star.wav",   "win.wav", "bg_menu.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Wav w(kSounds / name);
        EXPECT_NE(w.data, nullptr) << SDL_GetError();
    }
    // And every recipe was built.
    for (const char* kind : {".recipe", ".music"})
        for (const auto& recipe : FilesEndingWith(kSoundSource, kind))
            EXPECT_TRUE(fs::exists(kSounds / recipe.filename().replace_extension(".wav"))) << recipe;
}

TEST_F(AssetPackage, FontCoversChineseAndCarriesItsLicence) {
    const fs::path font = kPackage / "GameRes" / "Fonts" / "wqy-microhei.ttc";
    ASSERT_TRUE(fs::exists(font));
    EXPECT_GT(fs::file_size(font), 1u << 20) << "the CJK font is several megabytes";
    char tag[4] = {};
    std::ifstream(font, std::ios::binary).read(tag, 4);
    EXPECT_EQ(std::string(tag, 4), "ttcf") << "not a TrueType collection";
    EXPECT_TRUE(fs::exists(kPackage / "GameRes" / "Fonts" / "wqy-microhei-copyright.txt"));
}

}  // namespace
