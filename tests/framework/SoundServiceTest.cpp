#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include <SDL.h>

#include "SoundMixer.h"
#include "TestSupport.h"
#include "framework/AudioClip.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"
#include "framework/SoundService.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV file of a sine tone.
std::string ToneWav(float seconds, int rate = 22050) {
    // The fraction is dropped: 0.05 s at 22050 Hz is 1102.5, giving 1102 samples.
    int samples = static_cast<int>(seconds * rate);
    std::string out;
    // Both helpers append the bytes in the machine's own order, which matches WAV's little-endian
    // fields on a little-endian host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header minus 8, plus
    // the data. For 1102 samples that is 36 + 2204 = 2240.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    // The format block is 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // frame and bits per sample. With 2 bytes per frame, 22050 Hz gives 44100 bytes per second.
    // These must agree with the samples written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // A step of 0.1 radian per sample is about 351 Hz at the default rate, and 8000 is roughly a
    // quarter of full scale. Going through int16_t first keeps the bit pattern of negative
    // samples.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return out;
}

class SoundServiceTest : public test::FrameworkTest {
protected:
    SoundServiceTest() {
        WriteAsset("GameRes/AudioClip/button.wav", ToneWav(0.05f));
        WriteAsset("GameRes/AudioClip/bg_gameplay.wav", ToneWav(0.5f));
        WriteAsset("GameRes/AudioClip/broken.wav", "RIFF but not really a sound");
        fw->GetEvent().Subscribe<PlaySoundSuccessEventArgs>(
            [this](const void*, const PlaySoundSuccessEventArgs& e) {
                got.push_back("ok " + std::to_string(e.serialId) + " " + e.soundGroupName + " " +
                              std::any_cast<std::string>(e.userData));
            });
        fw->GetEvent().Subscribe<PlaySoundFailureEventArgs>(
            [this](const void*, const PlaySoundFailureEventArgs& e) {
                got.push_back("fail " + std::to_string(e.serialId) + " | " + e.errorMessage);
            });
    }
    SoundService& sound() { return fw->GetSound(); }
    int Play(const char* file, const char* group, bool loop = false, int priority = 0) {
        PlaySoundParams p;
        p.loop = loop;
        p.priority = priority;
        return sound().PlaySound(std::string("Assets/MainGame/GameRes/AudioClip/") + file, group, p,
                                 std::string(file));
    }
    // Frames in wall time, for what a worker or the dummy driver does meanwhile.
    bool FramesAsTimePasses(const std::function<bool()>& pred) {
        return FramesUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return pred();
        });
    }
    std::vector<std::string> got;
};

TEST_F(SoundServiceTest, TheDummyDriverPlaysHeadless) {
    ASSERT_TRUE(sound().AudioAvailable());
}

TEST_F(SoundServiceTest, PlayReturnsSerialIdsAndStartsOnALaterFrame) {
    int music = Play("bg_gameplay.wav", "Music", true);
    int click = Play("button.wav", "Sound");
    // Ids are handed out when the play is requested, so callers can stop or query a sound that is
    // still loading.
    EXPECT_EQ(click, music + 1);
    EXPECT_TRUE(sound().IsLoadingSound(music));
    EXPECT_FALSE(sound().IsPlaying(music));
    EXPECT_TRUE(got.empty());
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"ok " + std::to_string(music) + " Music bg_gameplay.wav",
                                             "ok " + std::to_string(click) + " Sound button.wav"}));
    EXPECT_TRUE(sound().IsPlaying(music));
    auto playing = sound().GetPlayingSounds();
    ASSERT_EQ(playing.size(), 2u);
    // Playing sounds are listed in the order they were started, so the music comes first.
    EXPECT_TRUE(playing[0].loop);
    EXPECT_EQ(playing[0].groupName, "Music");
}

TEST_F(SoundServiceTest, ShortEffectsEndAndLoopingMusicKeepsPlaying) {
    int music = Play("bg_gameplay.wav", "Music", true);
    int click = Play("button.wav", "Sound");
    Frame();
    // The sleep sits in the condition, so each pass gives the driver 5 ms. Without it the frames
    // could run out before the 50 ms click has finished.
    EXPECT_TRUE(FramesUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the dummy driver plays in wall time
        return !sound().IsPlaying(click);
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // longer than the music clip
    Frame();
    EXPECT_TRUE(sound().IsPlaying(music));
}

// StopSound takes an id in either state and returns true when it ended something; a second call on
// the same id returns false.
TEST_F(SoundServiceTest, StopEndsPlayingAndLoadingSounds) {
    int music = Play("bg_gameplay.wav", "Music", true);
    Frame();
    int queued = Play("button.wav", "Sound");
    EXPECT_TRUE(sound().StopSound(queued));
    EXPECT_TRUE(sound().StopSound(music));
    EXPECT_FALSE(sound().StopSound(music));
    Frame();
    // The single message is the success of the music; the queued click produces neither success
    // nor failure.
    EXPECT_EQ(got.size(), 1u) << "the sound stopped while loading never starts";
    EXPECT_TRUE(sound().GetPlayingSounds().empty());
    Play("bg_gameplay.wav", "Music", true);
    Frame();
    // One sound is playing and one still loading here, so both stop-all calls have something to
    // act on.
    Play("button.wav", "Sound");
    sound().StopAllLoadingSounds();
    sound().StopAllLoadedSounds();
    Frame();
    EXPECT_TRUE(sound().GetPlayingSounds().empty());
}

TEST_F(SoundServiceTest, AFullGroupReplacesOnlyALowerPriority) {
    // Music has one channel.
    int first = Play("bg_gameplay.wav", "Music", true, 5);
    // Each play is given its own frame so that the channel is already taken when the next request
    // is decided: priority 1 fails against 5, then 9 takes the channel from 5.
    Frame();
    int lower = Play("bg_gameplay.wav", "Music", true, 1);
    Frame();
    EXPECT_TRUE(sound().IsPlaying(first));
    EXPECT_NE(got.back().find("fail " + std::to_string(lower) + " | every channel"), std::string::npos)
        << got.back();
    int higher = Play("bg_gameplay.wav", "Music", true, 9);
    Frame();
    EXPECT_FALSE(sound().IsPlaying(first));
    EXPECT_TRUE(sound().IsPlaying(higher));
    // Three plays of the same file leave one cached clip, including the play that was refused.
    EXPECT_EQ(sound().CachedClipCount(), 1u) << "the clip is read once";
}

TEST_F(SoundServiceTest, GroupsMuteAndSetVolume) {
    EXPECT_TRUE(sound().SetGroupMute("Sound", true));
    EXPECT_TRUE(sound().GroupMute("Sound"));
    // Volumes are held to at most 1, and a value above that still counts as success; only an
    // unknown group returns false.
    EXPECT_TRUE(sound().SetGroupVolume("Music", 2.0f));
    EXPECT_FLOAT_EQ(sound().GroupVolume("Music"), 1.0f) << "clamped";
    EXPECT_FALSE(sound().SetGroupMute("Nope", true));
    // A muted group still plays (silently), so unmuting brings the sound back.
    int click = Play("button.wav", "Sound");
    Frame();
    EXPECT_EQ(got.back(), "ok " + std::to_string(click) + " Sound button.wav");
}

// The three plays fail for different reasons: no file, undecodable data and an unknown group. All
// are reported through events in request order, so an unknown group needs no separate check by the
// caller.
TEST_F(SoundServiceTest, BadPlaysFailWithAReason) {
    Play("missing.wav", "Sound");
    Play("broken.wav", "Sound");
    Play("button.wav", "NoGroup");
    Frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].find("GameRes/AudioClip/missing.wav"), std::string::npos) << got[0];
    EXPECT_NE(got[1].find("cannot decode"), std::string::npos) << got[1];
    EXPECT_NE(got[2].find("no sound group \"NoGroup\""), std::string::npos) << got[2];
}

TEST_F(SoundServiceTest, ClipsLoadThroughTheResourcesWithTheirLength) {
    ASSERT_TRUE(sound().AudioAvailable());  // clips are decoded for the open mixer
    std::shared_ptr<AudioClip> clip;
    std::string error;
    // The callbacks write to locals by reference, so the frame that delivers them has to run
    // before this function returns.
    fw->GetResource().LoadAudioClip(
        "GameRes/AudioClip/bg_gameplay.wav",
        [&](const std::string&, std::shared_ptr<AudioClip> c, float, const std::any&) {
            clip = std::move(c);
        },
        [&](const std::string&, LoadStatus, const std::string& e, const std::any&) { error = e; });
    Frame();
    ASSERT_NE(clip, nullptr) << error;
    // 11025 samples at 22050 Hz are exactly 0.5 s; the tolerance leaves room for conversion to the
    // mixer's own format.
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
}

// Clips are converted to the device's format in pieces: as many samples as the mixer's own loader makes
// (it converts the whole sound at once), and the same ones to the last bit's rounding, for rates the
// device has, halves or does not divide. Only the last 20 ms of a rate it does not divide differ a little,
// where both run into the silence after the end.
TEST_F(SoundServiceTest, ConvertedClipsMatchTheMixersOwnConversion) {
    ASSERT_TRUE(sound().AudioAvailable());
    for (int rate : {22050, 44100, 32000}) {
        std::string wav = ToneWav(0.7f, rate);
        std::vector<uint8_t> bytes(wav.begin(), wav.end());
        std::string error;
        auto clip = AudioClip::Decode(bytes, "tone.wav", error);
        ASSERT_NE(clip, nullptr) << error;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* own = LoadedMixer()->LoadWAV_RW(rw, 1);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(clip->Chunk()->alen, own->alen) << rate;
        auto* a = reinterpret_cast<const int16_t*>(clip->Chunk()->abuf);
        auto* b = reinterpret_cast<const int16_t*>(own->abuf);
        Uint32 samples = own->alen / 2, compared = 44100 % rate == 0 ? samples : samples - 2 * 44100 / 50;
        int worst = 0;
        for (Uint32 i = 0; i < compared; ++i)
            worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_LE(worst, 1) << rate;
        LoadedMixer()->FreeChunk(own);
    }
}

// The mixer is loaded with the first sound; where it cannot be, that one error is logged and every play
// fails with it, and nothing else breaks.
TEST_F(SoundServiceTest, AMixerThatCannotBeLoadedLeavesSoundsSilent) {
    std::vector<std::string> errors;
    Log log;
    log.SetStderr(false);
    log.AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // A separate service with its own log and groups, given a library name that does not exist. It
    // shares the fixture's resources and events, so its failures still land in `got`.
    SoundService silent(log, fw->GetResource(), fw->GetEvent(), {"libno-such-mixer.so.0"});
    EXPECT_TRUE(errors.empty()) << "nothing is loaded before a sound is wanted";
    ASSERT_TRUE(silent.AddSoundGroup("Sound", 2));
    int first = silent.PlaySound("Assets/MainGame/GameRes/AudioClip/button.wav", "Sound", {}, std::string("a"));
    int second = silent.PlaySound("Assets/MainGame/GameRes/AudioClip/button.wav", "Sound", {}, std::string("b"));
    EXPECT_FALSE(silent.AudioAvailable());
    Frame();
    ASSERT_EQ(got.size(), 2u);
    for (auto& [line, id] : {std::pair{got[0], first}, std::pair{got[1], second}}) {
        // rfind with position 0 matches only at the start, so the line must begin with this
        // sound's id and reason.
        EXPECT_EQ(line.rfind("fail " + std::to_string(id) + " | the mixer could not be loaded", 0), 0u) << line;
        EXPECT_NE(line.find("libno-such-mixer.so.0"), std::string::npos) << line;
    }
    ASSERT_EQ(errors.size(), 1u) << "logged once, not per sound";
    EXPECT_NE(errors[0].find("sounds stay silent"), std::string::npos) << errors[0];
    EXPECT_TRUE(silent.GetPlayingSounds().empty());
    // Updating, changing a volume and stopping a sound must all keep working without a mixer; the
    // stop returns false because the failed sound is neither loading nor playing.
    silent.Update();
    EXPECT_TRUE(silent.SetGroupVolume("Sound", 0.5f));
    EXPECT_FALSE(silent.StopSound(first));
}

// The sounds the build makes from its recipes are ones the mixer can play.
TEST_F(SoundServiceTest, PackagedSoundsPlay) {
    std::string package = WW_PACKAGE_DIR;
    if (!fs::exists(package + "/GameRes/AudioClip/button.wav")) GTEST_SKIP() << "no package built";
    for (const char* name : {"button.wav", "bg_gameplay.wav"}) {
        sound().PlaySound(package + "/GameRes/AudioClip/" + name, "Sound", {}, std::string(name));
    }
    // The tune decodes in the background and may come frames later.
    EXPECT_TRUE(FramesAsTimePasses([&] { return got.size() == 2; }));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("ok", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("ok", 0), 0u) << got[1];
}

// A long sound (music) is read and decoded on a worker: the short sound asked for after it is not held
// up, the tune plays some frames later, and once stopped its clip is not kept (18 MB for a 100 s tune),
// while short clips stay cached; played again it is read again.
TEST_F(SoundServiceTest, LongSoundsDecodeInTheBackgroundAndAreNotKeptWhenStopped) {
    WriteAsset("GameRes/AudioClip/long.wav", ToneWav(12.0f));
    ASSERT_GT(fs::file_size(fw->GetResource().ResolvePath("GameRes/AudioClip/long.wav")),
              ResourceService::kBackgroundSoundBytes);
    int music = Play("long.wav", "Music", true);
    int click = Play("button.wav", "Sound");
    Frame();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "ok " + std::to_string(click) + " Sound button.wav") << "not behind the tune";
    EXPECT_TRUE(FramesAsTimePasses([&] { return sound().IsPlaying(music); }));
    EXPECT_EQ(got.back(), "ok " + std::to_string(music) + " Music long.wav");
    EXPECT_EQ(sound().CachedClipCount(), 2u);
    EXPECT_TRUE(sound().StopSound(music, 0.2f));
    Frame();
    EXPECT_EQ(sound().CachedClipCount(), 2u) << "kept while it fades out";
    EXPECT_TRUE(FramesAsTimePasses([&] { return sound().CachedClipCount() == 1; }));
    int again = Play("long.wav", "Music", true);
    EXPECT_TRUE(FramesAsTimePasses([&] { return sound().IsPlaying(again); }));
    // Stopped while still decoding: it never starts, and nothing is left waiting.
    sound().StopAllLoadedSounds();
    int stopped = Play("long.wav", "Music", true);
    EXPECT_TRUE(sound().StopSound(stopped));
    size_t before = got.size();
    EXPECT_TRUE(FramesAsTimePasses([&] { return fw->GetResource().PendingCount() == 0; }));
    EXPECT_EQ(got.size(), before);
    EXPECT_FALSE(sound().IsPlaying(stopped));
}

// Closing SDL's audio device waits for its thread to drain, so the device, once open, stays open for the
// process: a service that goes (a framework restart) only counts down, and the next one plays at once.
TEST_F(SoundServiceTest, TheDeviceOutlivesTheServiceThatOpenedIt) {
    Log log;
    log.SetStderr(false);
    {
        SoundService first(log, fw->GetResource(), fw->GetEvent());
        ASSERT_TRUE(first.AudioAvailable());
    }
    EXPECT_TRUE(SoundService::AudioKeptOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(LoadedMixer(), nullptr);
    EXPECT_NE(LoadedMixer()->QuerySpec(&frequency, &format, &channels), 0) << "the device was closed";
    Play("button.wav", "Sound");
    Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("ok", 0), 0u) << got[0];
}

// From the second frame the device opens on a worker; the frame that finds it open sets up the channels,
// and sounds asked for before then wait for it and play.
TEST_F(SoundServiceTest, TheDeviceOpensAheadOfTheFirstSound) {
    Log log;
    log.SetStderr(false);
    SoundService ahead(log, fw->GetResource(), fw->GetEvent());
    ASSERT_TRUE(ahead.AddSoundGroup("Sound", 2));
    ahead.Update();
    ahead.Update();  // the worker starts here
    int id = ahead.PlaySound("Assets/MainGame/GameRes/AudioClip/button.wav", "Sound", {}, std::string("x"));
    EXPECT_TRUE(ahead.AudioAvailable());
    Frame();
    ahead.Update();
    EXPECT_TRUE(ahead.IsPlaying(id));
}

}  // namespace
}  // namespace ww
