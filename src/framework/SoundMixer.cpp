/*
 * Gives the sound code one table of SDL_mixer functions, either linked in or looked up in a
 * library at run time, and can hold the audio device open for the process. LoadMixer fills the
 * table and publishes it in g_mixer, where LoadedMixer finds it. KeepAudioForProcess needs a
 * device already opened through that table.
 */
#include "SoundMixer.h"

#include "engine/SharedLibrary.h"

#include <dlfcn.h>

#include <SDL.h>

#include <atomic>

namespace ww {

namespace {
const MixerApi* g_mixer = nullptr;
}  // namespace

const std::vector<std::string>& DefaultMixerLibraries() {
    static const std::vector<std::string> names{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    return names;
}

#ifdef WW_STATIC_MIXER
// Linked in (the browser page): the table is the library's own functions.
const MixerApi* LoadMixer(const std::vector<std::string>&, std::string& why) {
    why.clear();
    // The initialiser goes by position, so its order must stay that of the fields in MixerApi.
    static const MixerApi api{&Mix_OpenAudio,     &Mix_CloseAudio,        &Mix_QuerySpec,    &Mix_AllocateChannels,
                              &Mix_Volume,        &Mix_Playing,           &Mix_HaltChannel,  &Mix_PlayChannelTimed,
                              &Mix_FadeInChannelTimed, &Mix_FadeOutChannel, &Mix_LoadWAV_RW, &Mix_FreeChunk,
                              &Mix_QuickLoad_RAW};
    g_mixer = &api;
    return g_mixer;
}

void PreloadMixerLibrary(const std::vector<std::string>&) {}
#else
namespace {
// Built on first use and kept in a static, so the pointers LoadMixer hands out stay valid after it
// returns.
LibraryTable<MixerApi>& Table() {
    static LibraryTable<MixerApi> table;
    return table;
}
}  // namespace

const MixerApi* LoadMixer(const std::vector<std::string>& names, std::string& why) {
    const MixerApi* found = Table().Load(names, why, [](SharedLibrary& lib, MixerApi& api) {
        lib.Find(api.OpenAudio, "Mix_OpenAudio");
        lib.Find(api.CloseAudio, "Mix_CloseAudio");
        lib.Find(api.QuerySpec, "Mix_QuerySpec");
        lib.Find(api.AllocateChannels, "Mix_AllocateChannels");
        lib.Find(api.Volume, "Mix_Volume");
        lib.Find(api.Playing, "Mix_Playing");
        lib.Find(api.HaltChannel, "Mix_HaltChannel");
        lib.Find(api.PlayChannelTimed, "Mix_PlayChannelTimed");
        lib.Find(api.FadeInChannelTimed, "Mix_FadeInChannelTimed");
        lib.Find(api.FadeOutChannel, "Mix_FadeOutChannel");
        lib.Find(api.LoadWAV_RW, "Mix_LoadWAV_RW");
        lib.Find(api.FreeChunk, "Mix_FreeChunk");
        lib.Find(api.QuickLoadRaw, "Mix_QuickLoad_RAW");
    });
    // Set only on success: a later call that finds nothing leaves an earlier table in place.
    if (found) g_mixer = found;
    return found;
}

void PreloadMixerLibrary(const std::vector<std::string>& names) {
    // Never closed: a library that started its dependencies (audio servers, codecs) stays, as LoadMixer's.
    for (const std::string& name : names)
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return;
}
#endif

const MixerApi* LoadedMixer() {
    return g_mixer;
}

namespace {
// Atomic because it can be set on the sound service's opening thread while another thread asks.
std::atomic<bool> g_audioKept{false};
}  // namespace

void KeepAudioForProcess(const MixerApi& mix) {
    if (g_audioKept) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // QuerySpec returns 0 while no device is open, so a call made too early takes no reference.
    if (!mix.QuerySpec(&frequency, &format, &channels)) return;
    // The same spec only counts another reference; the subsystem's init likewise.
    if (mix.OpenAudio(frequency, format, channels, 1024) != 0) return;
    // Both references are held or neither: if SDL's fails, the mixer's is given back and a later
    // call can try again.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mix.CloseAudio();
        return;
    }
    g_audioKept = true;
}

bool AudioKeptForProcess() {
    return g_audioKept;
}

}  // namespace ww
