// libFuzzer target: any bytes as a level file and as a share code. A file is refused with a message or
// read; a level read writes back to a file that reads to the same level, builds or says why not, and
// goes through its share code unchanged. None of it may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "level/LevelFile.h"
#include "uikit/UIComponents.h"

namespace {

using namespace ww;

Engine& FuzzEngine() {
    // The game's own figure and mechanism files, which the levels nest.
    static Engine* engine = [] {
        auto* e = new Engine(EngineConfig{WW_SOURCE_DIR "/assets"});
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
    CustomLevel level;
    std::string error;
    if (LevelFile::Read(text, level, error)) {
        CustomLevel back;
        std::string again;
        if (!LevelFile::Read(LevelFile::Write(level), back, again) || !(back == level)) __builtin_trap();
        (void)LevelFile::Check(level, engine.GetPrefabs(), error);
        CustomLevel fromCode;
        if (!LevelFile::FromShareCode(LevelFile::ToShareCode(level), fromCode, again) || !(fromCode == level))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    CustomLevel coded;
    error.clear();
    if (!LevelFile::FromShareCode(text, coded, error) && error.empty()) __builtin_trap();
    return 0;
}
