// How long a level takes to build from its prefab, to copy, and to dump.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/FieldDump.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"

namespace {

using namespace ww;

// Mixes several kinds of field: numbers, a vector, a colour, an enum, a reference and a list. The
// names passed in Reflect are the keys that LevelFiles writes into its JSON, so the two must
// change together. The JSON never mentions friction.
class Plank : public Component {
    WW_COMPONENT(Plank)
public:
    float mass = 1, friction = 0.5f;
    Vec2 size{1, 0.2f};
    Color tint;
    int kind = 0;
    Handle<Node> anchor;
    std::vector<Vec2> points;
    void Reflect(Reflector& r) override {
        r.Field("mass", mass);
        r.Field("friction", friction);
        r.Field("size", size);
        r.Field("tint", tint);
        r.EnumField("kind", kind, {"Wood", "Stone", "Ice"});
        r.Ref("anchor", anchor);
        r.List("points", points);
    }
};

// The handles are to Plank components, while the JSON gives object names such as "P3"; each object
// named there carries a Plank.
class Joint : public Component {
    WW_COMPONENT(Joint)
public:
    Handle<Plank> a, b;
    float stiffness = 1;
    void Reflect(Reflector& r) override {
        r.Ref("a", a);
        r.Ref("b", b);
        r.Field("stiffness", stiffness);
    }
};

// A level of 60 planks with joints between neighbours and three ragdolls of 11 parts each.
struct LevelFiles {
    // The process id gives two simultaneous runs separate folders, so the one that ends first does
    // not delete the other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ww-prefab-bench-" + std::to_string(getpid()));
    LevelFiles() {
        std::filesystem::create_directories(root / "Prefabs/Entity");
        std::string ragdoll = R"({"name": "Ragdoll", "children": [)";
        for (int i = 0; i < 10; ++i) {
            // Every part is jointed to P0, and P0 to itself. The comma goes before each entry
            // except the first, because JSON allows none after the last.
            ragdoll += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                       R"(", "components": [{"type": "Plank", "fields": {"mass": 0.5, "anchor": "P0"}},
                        {"type": "Joint", "fields": {"a": "P)" +
                       std::to_string(i) + R"(", "b": "P0"}}]})";
        }
        ragdoll += "]}";
        // The unnamed stream closes at the end of this statement, so the whole text is written out
        // before the engine reads it.
        std::ofstream(root / "Prefabs/Entity/Ragdoll.json") << ragdoll;
        std::string level = R"({"name": "Level", "children": [)";
        for (int i = 0; i < 60; ++i) {
            // The joints close a ring: Plank0 joins Plank1, and for i = 59 the index (59 + 1) % 60
            // is 0, so Plank59 joins Plank0.
            level += std::string(i ? "," : "") + R"({"name": "Plank)" + std::to_string(i) +
                     R"(", "transform": {"position": [1, 2], "rotation": 30},
                     "components": [{"type": "Plank", "fields": {"mass": 2, "size": [2, 0.3], "tint": "#806040",
                       "kind": "Stone", "anchor": "Plank0", "points": [[0, 0], [1, 0], [1, 1]]}},
                      {"type": "Joint", "fields": {"a": "Plank)" +
                     std::to_string(i) + R"(", "b": "Plank)" + std::to_string((i + 1) % 60) +
                     R"(", "stiffness": 3}}]})";
        }
        for (int i = 0; i < 3; ++i) {
            // Each doll raises the mass of P3 from 0.5 to 4 and turns its anchor from P0 to
            // Plank1, an object outside the ragdoll's own prefab.
            level +=
                R"(, {"prefab": "Prefabs/Entity/Ragdoll.json", "name": "Doll)" + std::to_string(i) +
                R"(", "overrides": [{"path": "P3", "type": "Plank", "fields": {"mass": 4, "anchor": "Plank1"}}]})";
        }
        level += "]}";
        std::ofstream(root / "Prefabs/Entity/Level.json") << level;
    }
    ~LevelFiles() { std::filesystem::remove_all(root); }
};

// Member order matters: the files are written before the engine is made on their folder, and the
// engine is destroyed before the folder is removed.
struct BenchEngine {
    LevelFiles files;
    Engine engine{EngineConfig{files.root.string()}};
    Scene& scene = engine.CreateScene("Bench");
    BenchEngine() {
        engine.GetRegistry().Register<Plank>();
        engine.GetRegistry().Register<Joint>();
    }
};

void BM_BuildLevel(benchmark::State& state) {
    BenchEngine b;
    for (auto _ : state) {
        PrefabTree tree = b.engine.GetPrefabs().Build("Prefabs/Entity/Level.json");
        if (!tree) state.SkipWithError("level did not build");
        benchmark::DoNotOptimize(tree.root.get());
    }
    // One root, 60 planks and three dolls of 11 objects (a root and ten parts) make 1 + 60 + 33 =
    // 94. Change this, and the same number in BM_CloneLevel, when the level changes.
    state.SetItemsProcessed(state.iterations() * 94);  // objects per level
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyLevel(benchmark::State& state) {
    BenchEngine b;
    for (auto _ : state) {
        PrefabInstance level = b.engine.GetPrefabs().Instantiate("Prefabs/Entity/Level.json", b.scene);
        b.engine.Destroy(level.object);
        // This frame is inside the timed loop, so the result includes one engine step besides
        // making and destroying the level.
        b.engine.Frame(1 / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroyLevel)->Unit(benchmark::kMicrosecond);

void BM_CloneLevel(benchmark::State& state) {
    BenchEngine b;
    // Built once outside the loop, so only the copying, and the freeing of each copy at the end of
    // its pass, is timed.
    PrefabTree tree = b.engine.GetPrefabs().Build("Prefabs/Entity/Level.json");
    for (auto _ : state) {
        PrefabTree copy = b.engine.GetPrefabs().Clone(*tree.root);
        benchmark::DoNotOptimize(copy.root.get());
    }
    state.SetItemsProcessed(state.iterations() * 94);
}
BENCHMARK(BM_CloneLevel)->Unit(benchmark::kMicrosecond);

void BM_DumpFields(benchmark::State& state) {
    BenchEngine b;
    PrefabTree tree = b.engine.GetPrefabs().Build("Prefabs/Entity/Level.json");
    // The indexes follow the order in the JSON: Plank0 is the first child and lists its Plank
    // before its Joint.
    Component* plank = tree.root->Child(0)->ComponentAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(DumpFields(*plank));
}
BENCHMARK(BM_DumpFields);

}  // namespace

BENCHMARK_MAIN();
