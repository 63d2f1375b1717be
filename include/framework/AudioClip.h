// A decoded sound, ready for the mixer. Made by ResourceService::LoadAudioClip; shared by every play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace ww {

class AudioClip {
public:
    // Decodes a WAV (or another format the mixer reads) into the open mixer's format. Null with error when
    // the mixer is not open or the bytes are not a sound.
    static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, std::string name,
                                             std::string& error);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    // Seconds at the mixer's rate.
    float Length() const { return m_length; }
    Mix_Chunk* Chunk() const { return m_chunk; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, uint8_t* samples, float length)
        : m_name(std::move(name)), m_chunk(chunk), m_samples(samples), m_length(length) {}
    std::string m_name;
    Mix_Chunk* m_chunk;
    uint8_t* m_samples;  // the chunk's, when they were converted here (SDL_malloc), else null
    float m_length;
};

}  // namespace ww
