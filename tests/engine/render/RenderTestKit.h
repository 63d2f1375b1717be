// Small helpers for the rendering tests: a temporary asset root with generated PNGs, and a log catcher.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace ww::test {

// A fresh folder under the system temp dir, removed again at the end of the test.
class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        m_root = std::filesystem::temp_directory_path() / ("ww-test-" + name);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::string Root() const { return m_root.string(); }
    std::string Full(const std::string& rel) const { return (m_root / rel).string(); }

    // A PNG of one colour, w x h pixels, at a path relative to the root.
    void Png(const std::string& rel, int w, int h, SDL_Color c = {255, 255, 255, 255}) const {
        std::filesystem::create_directories(std::filesystem::path(Full(rel)).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, Full(rel).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void Text(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(Full(rel)).parent_path());
        std::ofstream(Full(rel), std::ios::binary) << text;
    }

private:
    std::filesystem::path m_root;
};

// Collects what is written to an engine's log at warning level and above.
struct LogCatcher {
    explicit LogCatcher(Engine& e) {
        e.GetLog().SetStderr(false);
        e.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) lines.emplace_back(text);
        });
    }
    bool Mentions(const std::string& what) const {
        for (auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace ww::test
