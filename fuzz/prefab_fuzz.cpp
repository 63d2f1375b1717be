// libFuzzer target: any bytes as a prefab file; `make fuzz` starts it from the game's real scenes and
// prefabs as well as fuzz/corpus/prefab. A build either fails with messages or yields a tree,
// which is then dumped and copied; none of it may crash, hang or leak. Every component type of the game
// is known to it (engine, UI toolkit, the game's own and its mechanisms), so their fields are read as
// the game reads them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldDump.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Reflect.h"
#include "app/GameLaunch.h"
#include "uikit/UIComponents.h"

namespace {

using namespace ww;

struct Part {
    float size = 1;
    Handle<Node> link;
    void Reflect(Reflector& r) {
        r.Field("size", size);
        r.Ref("link", link);
    }
};

class Gadget : public Component {
    WW_COMPONENT(Gadget)
public:
    bool on = false;
    int count = 0;
    float force = 0;
    std::string label;
    Vec2 dir;
    Vec3 offset;
    Color tint;
    Rect area;
    int mode = 0;
    Handle<Node> target;
    Handle<Gadget> peer;
    std::vector<float> speeds;
    std::vector<Part> parts;
    std::vector<Handle<Node>> links;
    Part main;
    void Reflect(Reflector& r) override {
        r.Field("on", on);
        r.Field("count", count);
        r.Field("force", force);
        r.Field("label", label);
        r.Field("dir", dir);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("area", area);
        r.EnumField("mode", mode, {"Idle", "Spin", "Stop"});
        r.Ref("target", target);
        r.Ref("peer", peer);
        r.List("speeds", speeds);
        r.List("parts", parts);
        r.List("links", links);
        r.Struct("main", main);
    }
};

Engine& FuzzEngine() {
    static Engine* engine = [] {
        // A few files to nest, one of them a cycle, beside whatever the input names.
        auto root = std::filesystem::temp_directory_path() / "ww-prefab-fuzz";
        std::filesystem::create_directories(root / "Prefabs");
        // The game's own prefabs, so the real scenes of the corpus find the prefabs they nest.
        std::error_code ec;
        std::filesystem::copy(WW_SOURCE_DIR "/assets/Prefabs", root / "Prefabs",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              ec);
        std::ofstream(root / "Prefabs/Leaf.json")
            << R"({"components": [{"type": "Gadget", "fields": {"target": ".", "peer": "."}}], "children": [{"name": "A"}]})";
        std::ofstream(root / "Prefabs/Loop.json") << R"({"children": [{"prefab": "Prefabs/Loop.json"}]})";
        auto* e = new Engine(EngineConfig{root.string()});
        e->GetRegistry().Register<Gadget>();
        RegisterUIComponents(e->GetRegistry());
        GameLaunch::RegisterComponents(e->GetRegistry());
        e->GetLog().SetStderr(false);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = FuzzEngine();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefabTree tree = engine.GetPrefabs().BuildFromText(text, "Fuzz.json");
    if (tree.root) {
        (void)DumpPrefab(*tree.root);
        PrefabTree copy = engine.GetPrefabs().Clone(*tree.root);
        if (!copy.root) __builtin_trap();
    } else if (tree.errors.empty()) {
        __builtin_trap();  // a failed build must say why
    }
    return 0;
}
