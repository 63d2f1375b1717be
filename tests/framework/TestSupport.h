// A framework on a real engine over a temporary asset root and data folder, for the framework tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/Framework.h"

namespace ww::test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const fs::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    void Write(const std::string& rel, const std::string& text) const;
    std::string Read(const std::string& rel) const;

private:
    fs::path m_path;
};

// Prefabs in tests are plain text: the first line names the root object, each further line names a
// component to put on it (from `components`), or "child NAME" for a child object.
class FakePrefabs {
public:
    using Make = std::function<Component*(Node&)>;
    template <class T>
    void Add(const std::string& name) {
        m_make[name] = [](Node& g) -> Component* { return g.Add<T>(); };
    }
    std::unique_ptr<Node> Build(std::string_view text, const std::string& asset,
                                      std::string& error) const;
    int builds = 0;

private:
    std::map<std::string, Make> m_make;
};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest();
    ~FrameworkTest() override;

    // Remakes the framework (after changing the config).
    void Remake();
    void Frame(float dt = 1.0f / 60.0f) { engine->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames until pred holds or the limit passes; true when it held.
    bool FramesUntil(const std::function<bool()>& pred, int limit = 600);
    void WriteAsset(const std::string& rel, const std::string& text) const { assets.Write(rel, text); }

    TempDir assets, data;
    FrameworkConfig config;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Framework> fw;
    std::shared_ptr<FakePrefabs> prefabs = std::make_shared<FakePrefabs>();
};

}  // namespace ww::test
