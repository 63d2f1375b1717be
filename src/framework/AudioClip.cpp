/*
 * Decodes a sound file held in memory into a mixer chunk, works out its length in seconds, and
 * frees the chunk with the clip. The mixer must be open first, because decoding converts to its
 * output format.
 */
#include "framework/AudioClip.h"

#include <SDL.h>

#include "SoundMixer.h"

namespace ww {

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes, std::string name,
                                             std::string& error) {
    const MixerApi* mix = LoadedMixer();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!mix || mix->QuerySpec(&rate, &format, &channels) == 0) {
        error = "cannot decode " + name + ": the mixer is not open";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the loader close rw, even when it fails.
    Mix_Chunk* chunk = rw ? mix->LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = "cannot decode " + name + ": " + SDL_GetError();
        return nullptr;
    }
    int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // 16-bit stereo has 4 bytes per frame, so 352800 bytes at 44100 Hz last 2 seconds.
    float length = frameBytes > 0 && rate > 0 ? static_cast<float>(chunk->alen) / frameBytes / rate : 0.0f;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
}

AudioClip::~AudioClip() {
    // A clip exists only once the mixer was loaded, and the library is never unloaded.
    LoadedMixer()->FreeChunk(m_chunk);
}

}  // namespace ww
