#include "framework/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace ww {

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes, std::string name,
                                             std::string& error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "cannot decode " + name + ": the mixer is not open";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = "cannot decode " + name + ": " + Mix_GetError();
        return nullptr;
    }
    int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    float length = frameBytes > 0 && rate > 0 ? static_cast<float>(chunk->alen) / frameBytes / rate : 0.0f;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
}

AudioClip::~AudioClip() {
    Mix_FreeChunk(m_chunk);
}

}  // namespace ww
