#include "framework/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "SoundMixer.h"

namespace ww {

namespace {

// A WAV's samples converted to the device's format through an audio stream fed in pieces, into a buffer
// of exactly the converted length. SDL_mixer's own loader converts the whole sound at once in a buffer
// the size of its largest step (16-bit mono at 22 kHz to stereo at 44.1 kHz goes through 32-bit floats:
// eight times the decoded size) and keeps it: a 100 s tune held 54 MB instead of 18, and took 100 ms
// instead of 60. The samples are the same to the rounding of the last bit. Null when the bytes are not
// a WAV SDL reads (an Ogg file, say), which the mixer's loader then takes.
Uint8* ConvertWav(const std::vector<uint8_t>& bytes, int rate, Uint16 format, int channels, Uint32& length) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* wav = nullptr;
    Uint32 wavLength = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &wav, &wavLength)) return nullptr;
    int inFrameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    int outFrameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Uint64 frames = inFrameBytes > 0 ? wavLength / inFrameBytes : 0;
    Uint64 converted = spec.freq > 0 ? frames * static_cast<Uint64>(rate) / static_cast<Uint64>(spec.freq) *
                                           static_cast<Uint64>(outFrameBytes)
                                     : 0;
    // A header that makes no sense here (no frames, no rate, more than a gigabyte once converted) is left
    // to the mixer's loader, which says what is wrong with it.
    if (converted == 0 || converted > (Uint64{1} << 30)) {
        SDL_FreeWAV(wav);
        return nullptr;
    }
    length = static_cast<Uint32>(converted);
    if (spec.format == format && spec.channels == channels && spec.freq == rate) {
        length = wavLength;
        return wav;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, format,
                                                 static_cast<Uint8>(channels), rate);
    Uint8* out = length > 0 && stream ? static_cast<Uint8*>(SDL_malloc(length)) : nullptr;
    Uint32 made = 0;
    auto take = [&] {
        int available = SDL_AudioStreamAvailable(stream);
        int wanted = static_cast<int>(std::min<Uint32>(static_cast<Uint32>(available), length - made));
        if (wanted > 0) made += static_cast<Uint32>(std::max(0, SDL_AudioStreamGet(stream, out + made, wanted)));
    };
    constexpr Uint32 kPiece = 64 * 1024;
    bool ok = out != nullptr;
    for (Uint32 at = 0; ok && at < wavLength; at += kPiece) {
        ok = SDL_AudioStreamPut(stream, wav + at, static_cast<int>(std::min(kPiece, wavLength - at))) == 0;
        if (ok) take();
    }
    // The resampler holds its last few hundred frames back, even when flushed: silence after the end
    // pushes them out, as converting the whole sound at once pads it with silence.
    static const Uint8 kSilence[4096] = {};
    for (int rounds = 0; ok && made < length && rounds < 1024; ++rounds) {
        ok = SDL_AudioStreamPut(stream, kSilence, sizeof kSilence - sizeof kSilence % inFrameBytes) == 0;
        if (ok) take();
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(wav);
    if (!ok || made < length) {
        SDL_free(out);
        return nullptr;
    }
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes, std::string name,
                                             std::string& error) {
    const MixerApi* mix = LoadedMixer();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!mix || mix->QuerySpec(&rate, &format, &channels) == 0) {
        error = "cannot decode " + name + ": the mixer is not open";
        return nullptr;
    }
    Uint32 length = 0;
    Uint8* samples = ConvertWav(bytes, rate, format, channels, length);
    Mix_Chunk* chunk = samples ? mix->QuickLoadRaw(samples, length) : nullptr;
    if (!chunk) {
        SDL_free(samples);
        samples = nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = rw ? mix->LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!chunk) {
        error = "cannot decode " + name + ": " + SDL_GetError();
        return nullptr;
    }
    int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    float seconds = frameBytes > 0 && rate > 0 ? static_cast<float>(chunk->alen) / frameBytes / rate : 0.0f;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, samples, seconds));
}

AudioClip::~AudioClip() {
    // A clip exists only once the mixer was loaded, and the library is never unloaded. Freeing the chunk
    // stops any channel playing it, so its samples go after.
    LoadedMixer()->FreeChunk(m_chunk);
    SDL_free(m_samples);
}

}  // namespace ww
