// Sounds on SDL2_mixer (loaded, and the audio device opened, with the first sound): named groups, each with a number of mixer channels, a mute flag and a
// volume. Playing is asynchronous: the clip is read on a later frame (then cached), and
// PlaySoundSuccessEventArgs or PlaySoundFailureEventArgs reports the result.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

namespace ww {

class Log;
class EventService;
class ResourceService;
class AudioClip;
struct MixerApi;

struct PlaySoundParams {
    bool loop = false;
    int priority = 0;              // a busy group replaces its lowest-priority sound for a higher one
    float volumeInSoundGroup = 1;  // 0 to 1, times the group's volume
    bool muteInSoundGroup = false;
    float fadeInSeconds = 0;
};

struct PlayingSound {
    int serialId = 0;
    std::string assetName, groupName;
    bool loop = false;
    int priority = 0;
};

class SoundService {
public:
    // mixerLibraries: the names the mixer's library is looked for under (empty: the usual ones).
    SoundService(Log& log, ResourceService& resources, EventService& events,
                 std::vector<std::string> mixerLibraries = {});
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // Starts the mixer if no sound has yet; false when it cannot (then every play fails with the reason,
    // which is logged once).
    bool AudioAvailable() { return OpenAudio(); }
    // True once a device has been opened in this process: it stays open to the process's end (closing it
    // waits for SDL's audio thread to drain), so the program's end leaves it to the system.
    static bool AudioKeptOpen();

    // avoidBeingReplacedBySamePriority: a new sound of equal priority does not take a busy channel.
    bool AddSoundGroup(const std::string& name, int channelCount = 1,
                       bool avoidBeingReplacedBySamePriority = false, bool mute = false, float volume = 1);
    bool HasSoundGroup(const std::string& name) const { return m_groups.count(name) > 0; }
    std::vector<std::string> GroupNames() const;
    bool SetGroupMute(const std::string& name, bool mute);
    bool GroupMute(const std::string& name) const;
    bool SetGroupVolume(const std::string& name, float volume);
    float GroupVolume(const std::string& name) const;

    // Returns the serial id at once (1, 2, 3 ...).
    int PlaySound(const std::string& assetName, const std::string& groupName, PlaySoundParams params = {},
                  std::any userData = {});
    // Stops a playing sound or one still loading; false when the id is neither.
    bool StopSound(int serialId, float fadeOutSeconds = 0);
    void StopAllLoadingSounds();
    void StopAllLoadedSounds(float fadeOutSeconds = 0);
    bool IsLoadingSound(int serialId) const { return m_loading.count(serialId) > 0; }
    bool IsPlaying(int serialId) const;
    std::vector<PlayingSound> GetPlayingSounds() const;
    size_t CachedClipCount() const { return m_clips.size(); }
    // Clips longer than this (music: a 100 s tune is 18 MB at the device's rate) are forgotten once
    // nothing plays them, and read again when next played; shorter ones stay cached for the run.
    static constexpr float kKeptClipSeconds = 10;

    // Frees channels whose sound has ended. From the second frame on (the first one shown), the mixer's
    // library is loaded on a worker thread, so that the frame of the first sound does not wait for it.
    void Update();
    void Shutdown();

private:
    struct Channel {
        int channel = 0;
        int serialId = 0;  // 0: free
        PlayingSound info;
        std::shared_ptr<AudioClip> clip;
    };
    struct Group {
        std::string name;
        bool avoidSamePriority = false, mute = false;
        float volume = 1;
        std::vector<Channel> channels;
    };
    struct Loading {
        uint64_t loadId = 0;
        std::string assetName, groupName;
        PlaySoundParams params;
    };
    void Start(int serialId, std::shared_ptr<AudioClip> clip, float duration, const std::any& userData);
    void Fail(int serialId, const Loading& l, const std::string& error, const std::any& userData);
    void ApplyVolume(const Group& g, const Channel& a) const;
    bool OpenAudio();
    void OpenDevice();
    void FinishOpening();
    void JoinPreload();

    Log& m_log;
    ResourceService& m_resources;
    EventService& m_events;
    std::vector<std::string> m_mixerLibraries;
    const MixerApi* m_mix = nullptr;
    bool m_audioTried = false;
    int m_updates = 0;
    std::thread m_preload;  // opens the device ahead of the first sound
    std::atomic<bool> m_deviceDone{false};  // the worker has finished opening
    bool m_deviceOpened = false;            // written by the opening, read after it is joined
    bool m_opened = false;                  // the opening has been joined and finished
    bool m_audioOpen = false;
    bool m_startedAudio = false;
    std::string m_audioError;
    int m_channelCount = 0;
    std::map<std::string, Group> m_groups;
    std::map<int, Loading> m_loading;
    std::map<int, float> m_volumes;  // per playing serial id
    std::map<std::string, std::shared_ptr<AudioClip>> m_clips;
    int m_nextSerial = 0;
};

}  // namespace ww
