/*
 * Plays sounds in named groups, each with its own fixed mixer channels. PlaySound gives out a
 * serial id and files the request in m_loading; once the clip is there, Start moves it to a
 * channel, and Update frees channels that have fallen silent. Opening the device has two steps:
 * OpenDevice may run on a worker thread, while FinishOpening joins it and sets up channels on the
 * caller's thread. Until FinishOpening sets m_audioOpen, groups can be added and changed but no
 * mixer channel is touched. Update has to be called regularly, since it also starts the worker and
 * trims the clip cache.
 */
#include "framework/SoundService.h"

#include <system_error>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/AudioClip.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"
#include "SoundMixer.h"

namespace ww {

SoundService::SoundService(Log& log, ResourceService& resources, EventService& events,
                           std::vector<std::string> mixerLibraries)
    : m_log(log), m_resources(resources), m_events(events), m_mixerLibraries(std::move(mixerLibraries)) {
    if (m_mixerLibraries.empty()) m_mixerLibraries = DefaultMixerLibraries();
}

// The order matters. The worker writes m_mix and the device flags, so it is joined before they are
// read; channels are halted before their clips go, and the clips go before the mixer closes.
// m_deviceOpened is tested rather than m_audioOpen because the worker may have opened the device
// without FinishOpening having run.
SoundService::~SoundService() {
    JoinPreload();
    Shutdown();
    m_clips.clear();
    // Only counts down: the device itself stays open for the process (KeepAudioForProcess).
    if (m_deviceOpened) m_mix->CloseAudio();
    if (m_startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The audio device and the mixer start with the first sound at the latest, not with the game: nothing is
// heard before it, and the mixer's libraries would otherwise be loaded before the first frame. From the
// second frame on they start on a worker (Update), so that no frame waits for the device to open.
bool SoundService::OpenAudio() {
    // There is one attempt per service. After a failure each later call returns false, and
    // m_audioError keeps the reason for PlaySound to report.
    if (!m_audioTried) {
        m_audioTried = true;
        OpenDevice();
    }
    FinishOpening();
    return m_audioOpen;
}

// Loads the mixer and opens the device; on the worker, or on the main thread when there is none. Touches
// nothing the main thread uses meanwhile: the channels are set up by FinishOpening.
void SoundService::OpenDevice() {
    std::string why;
    m_mix = LoadMixer(m_mixerLibraries, why);
    if (!m_mix) {
        m_audioError = "the mixer could not be loaded (" + why + ")";
        return;
    }
    // m_startedAudio is set only when this service started the subsystem, so the destructor does
    // not quit one that was already running.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_audioError = std::string("audio could not start: ") + SDL_GetError();
            return;
        }
        m_startedAudio = true;
    }
    if (m_mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        m_audioError = std::string("the mixer could not open: ") + SDL_GetError();
        return;
    }
    KeepAudioForProcess(*m_mix);
    m_deviceOpened = true;
}

// Does its work once, after an attempt has begun. The join makes the worker's results visible
// here, and blocks if the worker is still opening the device. Channels are allocated for all
// groups added up to now.
void SoundService::FinishOpening() {
    if (m_opened || !m_audioTried) return;
    JoinPreload();
    m_opened = true;
    if (!m_deviceOpened) {
        m_log.Error(m_audioError + "; sounds stay silent");
        return;
    }
    m_audioOpen = true;
    m_mix->AllocateChannels(m_channelCount);
}

bool SoundService::AudioKeptOpen() {
    return AudioKeptForProcess();
}

bool SoundService::AddSoundGroup(const std::string& name, int channelCount,
                                 bool avoidBeingReplacedBySamePriority, bool mute, float volume) {
    if (name.empty() || HasSoundGroup(name) || channelCount < 1) return false;
    Group g;
    g.name = name;
    g.avoidSamePriority = avoidBeingReplacedBySamePriority;
    g.mute = mute;
    g.volume = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < channelCount; ++i) {
        Channel a;
        // Channel numbers run on across groups: a first group of 2 gets 0 and 1, a following group
        // of 3 gets 2 to 4.
        a.channel = m_channelCount++;
        g.channels.push_back(std::move(a));
    }
    // Before the device is open only the count grows; FinishOpening allocates the total.
    if (m_audioOpen) m_mix->AllocateChannels(m_channelCount);
    m_groups[name] = std::move(g);
    return true;
}

std::vector<std::string> SoundService::GroupNames() const {
    std::vector<std::string> out;
    for (auto& [n, g] : m_groups)
        out.push_back(n);
    return out;
}

// The level is group volume times the sound's own: 0.5 and 0.5 give 0.25, which is 32 of the
// mixer's 128. Channels without a serial id are skipped, so a sound that is fading out is not
// changed.
void SoundService::ApplyVolume(const Group& g, const Channel& a) const {
    if (!m_audioOpen || a.serialId == 0) return;
    auto v = m_volumes.find(a.serialId);
    float own = v == m_volumes.end() ? 1.0f : v->second;
    float level = g.mute ? 0.0f : g.volume * own;
    m_mix->Volume(a.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

bool SoundService::SetGroupMute(const std::string& name, bool mute) {
    auto it = m_groups.find(name);
    if (it == m_groups.end()) return false;
    // The group's volume is left alone, so unmuting brings back the level it had.
    it->second.mute = mute;
    for (auto& a : it->second.channels)
        ApplyVolume(it->second, a);
    return true;
}

bool SoundService::GroupMute(const std::string& name) const {
    auto it = m_groups.find(name);
    return it != m_groups.end() && it->second.mute;
}

bool SoundService::SetGroupVolume(const std::string& name, float volume) {
    auto it = m_groups.find(name);
    if (it == m_groups.end()) return false;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& a : it->second.channels)
        ApplyVolume(it->second, a);
    return true;
}

// An unknown group reads as 0, the same as a silent one.
float SoundService::GroupVolume(const std::string& name) const {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? 0.0f : it->second.volume;
}

void SoundService::Fail(int serialId, const Loading& l, const std::string& error, const std::any& userData) {
    m_log.Warning("cannot play sound " + l.assetName + ": " + error);
    auto* e = m_events.Acquire<PlaySoundFailureEventArgs>();
    e->serialId = serialId;
    e->soundAssetName = l.assetName;
    e->soundGroupName = l.groupName;
    e->errorMessage = error;
    e->userData = userData;
    m_events.FireNow(this, e);
}

// Returns the id at once and reports the result later, through a success or failure event carrying
// that id. A refusal and a cached clip are both deferred too, so the caller knows the id before
// its event arrives.
int SoundService::PlaySound(const std::string& assetName, const std::string& groupName,
                            PlaySoundParams params, std::any userData) {
    int serialId = ++m_nextSerial;
    // Filed before any load begins: StopSound, Start and the failure path all look the sound up
    // here, and a missing entry means it was stopped.
    Loading& l = m_loading[serialId];
    l.assetName = assetName;
    l.groupName = groupName;
    l.params = params;
    // The entry is moved out before the event fires, so handlers no longer see the sound as
    // loading.
    auto fail = [this, serialId](const std::string& error, const std::any& ud) {
        auto it = m_loading.find(serialId);
        if (it == m_loading.end()) return;
        Loading gone = std::move(it->second);
        m_loading.erase(it);
        Fail(serialId, gone, error, ud);
    };
    std::string refusal;
    // May open the device on this thread, or wait for the worker to finish doing so.
    if (!OpenAudio())
        refusal = m_audioError;
    else if (!HasSoundGroup(groupName))
        refusal = "no sound group \"" + groupName + "\"";
    auto cached = m_clips.find(assetName);
    if (!refusal.empty() || cached != m_clips.end()) {
        std::shared_ptr<AudioClip> clip = cached != m_clips.end() ? cached->second : nullptr;
        // The closure holds the clip by shared pointer, so Update cannot drop it from the cache
        // before Start runs. A cached clip reports a duration of 0, as nothing was loaded.
        l.loadId = m_resources.Defer([this, fail, refusal, clip, serialId, ud = std::move(userData)] {
            if (!refusal.empty()) return fail(refusal, ud);
            Start(serialId, clip, 0, ud);
        });
        return serialId;
    }
    l.loadId = m_resources.LoadAudioClip(
        assetName,
        [this, serialId](const std::string& asset, std::shared_ptr<AudioClip> clip, float duration,
                         const std::any& ud) {
            // Another play of the same file may have cached it meanwhile; keep one copy.
            auto [it, added] = m_clips.emplace(asset, clip);
            Start(serialId, it->second, duration, ud);
        },
        [fail](const std::string&, LoadStatus, const std::string& error, const std::any& ud) {
            fail(error, ud);
        },
        std::move(userData));
    return serialId;
}

void SoundService::Start(int serialId, std::shared_ptr<AudioClip> clip, float duration,
                         const std::any& userData) {
    auto it = m_loading.find(serialId);
    if (it == m_loading.end()) return;  // stopped while loading
    Loading l = std::move(it->second);
    m_loading.erase(it);
    auto g = m_groups.find(l.groupName);
    if (g == m_groups.end()) return Fail(serialId, l, "no sound group \"" + l.groupName + "\"", userData);
    Group& group = g->second;
    Channel* channel = nullptr;
    // A channel whose sound has ended but which Update has not cleared yet counts as free, hence
    // the question to the mixer.
    for (auto& a : group.channels) {
        if (a.serialId == 0 || !m_mix->Playing(a.channel)) {
            channel = &a;
            break;
        }
    }
    if (!channel) {
        // Every channel is busy: take the one with the lowest priority if the new sound outranks it.
        for (auto& a : group.channels) {
            // With priorities 5, 2, 2 a new sound of 3 takes the first channel holding 2, because
            // the comparison below is strict. A new sound of 2 takes it as well, unless the group
            // avoids replacing equals; then the play fails.
            bool outranks = l.params.priority > a.info.priority ||
                            (l.params.priority == a.info.priority && !group.avoidSamePriority);
            if (outranks && (!channel || a.info.priority < channel->info.priority)) channel = &a;
        }
        if (!channel)
            return Fail(serialId, l, "every channel of group \"" + l.groupName + "\" is busy", userData);
        // Halted while the channel still holds the old clip, since the mixer reads its samples
        // until then.
        m_mix->HaltChannel(channel->channel);
        m_volumes.erase(channel->serialId);
    }
    channel->serialId = serialId;
    channel->info = {serialId, l.assetName, l.groupName, l.params.loop, l.params.priority};
    channel->clip = clip;
    // Muting within the group is stored as an own volume of 0, separate from the group's mute, so
    // unmuting the group does not make this sound audible.
    m_volumes[serialId] =
        l.params.muteInSoundGroup ? 0.0f : std::clamp(l.params.volumeInSoundGroup, 0.0f, 1.0f);
    // Set before playing, so the sound does not begin at the level the channel had before. It
    // needs the serial id and the m_volumes entry from the lines above.
    ApplyVolume(group, *channel);
    // For the mixer -1 repeats without end and 0 plays once. The -1 that closes the play calls
    // means no time limit.
    int loops = l.params.loop ? -1 : 0;
    int played = l.params.fadeInSeconds > 0
                     ? m_mix->FadeInChannelTimed(channel->channel, clip->Chunk(), loops,
                                                 static_cast<int>(l.params.fadeInSeconds * 1000), -1)
                     : m_mix->PlayChannelTimed(channel->channel, clip->Chunk(), loops, -1);
    if (played < 0) {
        // Undoes the claim on the channel, so it is free again before the failure event goes out.
        channel->serialId = 0;
        channel->clip.reset();
        m_volumes.erase(serialId);
        return Fail(serialId, l, std::string("the mixer refused to play: ") + SDL_GetError(), userData);
    }
    auto* e = m_events.Acquire<PlaySoundSuccessEventArgs>();
    e->serialId = serialId;
    e->soundAssetName = l.assetName;
    e->soundGroupName = l.groupName;
    e->duration = duration;
    e->userData = userData;
    m_events.FireNow(this, e);
}

// A sound still loading is cancelled and forgotten without an event from here. False means the id
// is neither loading nor on a channel.
bool SoundService::StopSound(int serialId, float fadeOutSeconds) {
    if (auto l = m_loading.find(serialId); l != m_loading.end()) {
        m_resources.CancelLoad(l->second.loadId);
        m_loading.erase(l);
        return true;
    }
    for (auto& [n, g] : m_groups) {
        for (auto& a : g.channels) {
            if (a.serialId != serialId) continue;
            // A fading sound keeps its clip until its channel falls silent (Update).
            if (fadeOutSeconds > 0)
                m_mix->FadeOutChannel(a.channel, static_cast<int>(fadeOutSeconds * 1000));
            else
                m_mix->HaltChannel(a.channel), a.clip.reset();
            // Cleared even when fading, so IsPlaying says false while the end of the sound can
            // still be heard.
            a.serialId = 0;
            m_volumes.erase(serialId);
            return true;
        }
    }
    return false;
}

void SoundService::StopAllLoadingSounds() {
    for (auto& [id, l] : m_loading)
        m_resources.CancelLoad(l.loadId);
    m_loading.clear();
}

void SoundService::StopAllLoadedSounds(float fadeOutSeconds) {
    // Walks a copied list, because StopSound changes the channels as it goes.
    for (const PlayingSound& s : GetPlayingSounds())
        StopSound(s.serialId, fadeOutSeconds);
}

// A sound that ended by itself still counts until the next Update clears its channel. One that is
// still loading does not count.
bool SoundService::IsPlaying(int serialId) const {
    for (auto& [n, g] : m_groups)
        for (auto& a : g.channels)
            if (a.serialId == serialId) return true;
    return false;
}

std::vector<PlayingSound> SoundService::GetPlayingSounds() const {
    std::vector<PlayingSound> out;
    for (auto& [n, g] : m_groups)
        for (auto& a : g.channels)
            if (a.serialId != 0) out.push_back(a.info);
    // Serial ids rise with each PlaySound, so this is the order in which the sounds were
    // requested.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.serialId < b.serialId; });
    return out;
}

void SoundService::JoinPreload() {
    if (m_preload.joinable()) m_preload.join();
}

void SoundService::Update() {
    // The first call makes the count 1, so the worker starts on the second, unless a sound has
    // already opened the device.
    if (++m_updates == 2 && !m_audioTried) {
        try {
            m_preload = std::thread([this] {
                OpenDevice();
                SDL_TLSCleanup();  // SDL's per-thread error text of a thread SDL did not start
                // Set last, so that once Update sees it the device work is over and the join in
                // FinishOpening is short.
                m_deviceDone = true;
            });
            // Set only once the thread exists. If creating it throws, OpenAudio still finds the
            // attempt unmade and opens the device itself.
            m_audioTried = true;
        } catch (const std::system_error&) {
            // No threads here: the device opens with the first sound instead.
        }
    }
    if (m_audioTried && !m_opened && m_deviceDone) FinishOpening();
    if (!m_audioOpen) return;
    for (auto& [n, g] : m_groups) {
        for (auto& a : g.channels) {
            // The clip test catches sounds that were stopped with a fade: their id is already 0,
            // but the clip is held until the channel is silent.
            if ((a.serialId != 0 || a.clip) && !m_mix->Playing(a.channel)) {
                m_volumes.erase(a.serialId);
                a.serialId = 0;
                a.clip.reset();
            }
        }
    }
    for (auto it = m_clips.begin(); it != m_clips.end();) {
        // A use count of 1 means only the cache holds the clip. Long clips are then dropped and
        // loaded again when next wanted, while shorter ones stay. Running after the channel loop
        // lets a clip go in the same Update that finds its sound ended.
        if (it->second.use_count() == 1 && it->second->Length() > kKeptClipSeconds)
            it = m_clips.erase(it);
        else
            ++it;
    }
}

// Loads are cancelled first, so none starts a sound on a channel cleared here. Halting -1 stops
// all channels at once, before their clips are released. Groups, cached clips and the device stay,
// and no events are fired from here.
void SoundService::Shutdown() {
    StopAllLoadingSounds();
    if (m_audioOpen) m_mix->HaltChannel(-1);
    for (auto& [n, g] : m_groups)
        for (auto& a : g.channels) {
            a.serialId = 0;
            a.clip.reset();
        }
    m_volumes.clear();
}

}  // namespace ww
