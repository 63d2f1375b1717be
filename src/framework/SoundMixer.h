// The SDL_mixer calls the sound service and its clips make, found in the library loaded with the first
// sound. Linking the mixer would load it and its codecs' libraries (FluidSynth, JACK, PulseAudio,
// libsndfile ...) before the first frame; looked up on demand they load when a sound is first wanted.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace ww {

struct MixerApi {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_FadeInChannelTimed) FadeInChannelTimed = nullptr;
    decltype(&Mix_FadeOutChannel) FadeOutChannel = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
};

// The library names tried in order by default.
const std::vector<std::string>& DefaultMixerLibraries();

// Loads the first of names that opens and has every call; null with the reasons otherwise. The library
// stays loaded for the rest of the process once found; later calls with its name return it at once.
// Main thread only.
const MixerApi* LoadMixer(const std::vector<std::string>& names, std::string& why);

// Maps the first of names that opens into the process, for the rest of it, without looking anything up:
// run on a worker thread, it takes the loading's cost off the frame that plays the first sound, whose
// LoadMixer then finds the library in place. Thread-safe.
void PreloadMixerLibrary(const std::vector<std::string>& names);

// The mixer loaded so far, or null; clips are only made once it is.
const MixerApi* LoadedMixer();

// The audio device stays open from its first opening to the end of the process. SDL's close waits for the
// device's thread to drain (twice the buffer, about 46 ms at 1024 samples), which a framework restart
// would pay in one frame and every run at its end. After the first successful Mix_OpenAudio this takes one
// more reference of the mixer and of SDL's audio subsystem for the process; the sound services' own
// opens and closes then only count. Call it from one thread at a time.
void KeepAudioForProcess(const MixerApi& mix);
bool AudioKeptForProcess();

}  // namespace ww
