/*
 * Queues asset loads and hands their results to callbacks later, from Deliver. A typed load gives
 * Enqueue a completion made of a decoder and the caller's callback; Enqueue starts the read, or
 * parks the path while the file is still arriving, and Deliver finishes entries in a later frame
 * than their request. Defer uses the same queue for plain functions. InitResources loads the
 * packed version list and then opens the ResourceUpdater, which does the work behind the update
 * calls. Deliver has to be called regularly, since it also polls the updater.
 */
#include "framework/ResourceService.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "AsyncFileReader.h"
#include "ResourceUpdater.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PngImage.h"
#include "engine/PrefabLibrary.h"
#include "framework/AudioClip.h"

namespace ww {

namespace fs = std::filesystem;

const char* LoadStatusName(LoadStatus status) {
    switch (status) {
        case LoadStatus::Ok:
            return "Ok";
        case LoadStatus::NotExist:
            return "NotExist";
        case LoadStatus::NotReady:
            return "NotReady";
        case LoadStatus::AssetError:
            return "AssetError";
        case LoadStatus::Cancelled:
            return "Cancelled";
    }
    return "?";
}

const char* CheckVersionListResultName(CheckVersionListResult result) {
    return result == CheckVersionListResult::Updated ? "Updated" : "NeedUpdate";
}

// One queue entry. m_pending holds it by pointer, so a reference to it stays valid when a callback
// adds loads and the vector grows.
struct ResourceService::Pending {
    uint64_t id = 0;
    std::string assetName;
    // Frame of the request; Deliver takes only entries of an earlier frame.
    long frame = 0;
    uint64_t startTicks = 0;
    // Null when no read was started: for an empty name, or while the file is still arriving.
    std::shared_ptr<FileRead> read;
    AsyncFileReader* reader = nullptr;  // the one reading it
    bool background = false;            // delivered once done, not waited for
    bool delivered = false;
    std::string arriving;                         // the file, still on its way, read once it is here
    std::function<void(FileRead&)> prepare;       // for the read of a file still arriving
    std::function<void(Pending&)> complete;
    Failure onFailure;
    std::any userData;
    bool cancelled = false;

    // Seconds from the request to this call, waiting in the queue included.
    float Duration() const {
        return static_cast<float>(SDL_GetPerformanceCounter() - startTicks) /
               static_cast<float>(SDL_GetPerformanceFrequency());
    }
    void Fail(LoadStatus status, const std::string& error) {
        if (onFailure) onFailure(assetName, status, error, userData);
    }
};

ResourceService::ResourceService(Engine& engine, Config config)
    : m_engine(engine), m_config(std::move(config)), m_reader(std::make_unique<AsyncFileReader>()) {
    // Null selects the builder that uses the engine's prefab library, so loads have one from the
    // start.
    SetPrefabBuilder(nullptr);
    // The updater reports refusals and check results through Defer, so they arrive from a later
    // Deliver and not inside the call that asked.
    m_updater = std::make_unique<ResourceUpdater>(m_engine, m_config, [this](std::function<void()> fn) {
        Defer(std::move(fn));
    });
}

void ResourceService::SetPrefabBuilder(PrefabBuilder builder) {
    if (builder) {
        m_prefabBuilder = std::move(builder);
        return;
    }
    m_prefabBuilder = [this](std::string_view text, const std::string& assetName, std::string& error) {
        PrefabTree tree = m_engine.GetPrefabs().BuildFromText(text, RelativeName(assetName));
        // Several errors become one text, as in "a; b".
        for (auto& e : tree.errors)
            error += (error.empty() ? "" : "; ") + e;
        return std::move(tree.root);
    };
}

ResourceService::~ResourceService() {
    Shutdown();
    // The updater holds a callback into this service, so it goes while the other members still
    // exist.
    m_updater.reset();
}

std::string ResourceService::RelativeName(const std::string& assetName) const {
    std::string name = assetName;
    for (char& c : name)
        if (c == '\\') c = '/';
    // With the root "Assets", "Assets\UI\a.png" becomes "UI/a.png"; "AssetsOld/a.png" is left
    // alone because a slash must follow the root.
    const std::string& vr = m_config.virtualRoot;
    if (!vr.empty() && name.size() > vr.size() && name.compare(0, vr.size(), vr) == 0 &&
        name[vr.size()] == '/')
        name = name.substr(vr.size() + 1);
    return name;
}

std::string ResourceService::ResolvePath(const std::string& assetName) const {
    // The installed update's folder is the engine's asset overlay, so prefabs and pictures that the
    // engine reads by itself find the same files.
    return m_engine.ResolveAsset(RelativeName(assetName));
}

bool ResourceService::HasAsset(const std::string& assetName) const {
    // The error_code form keeps a path that cannot be examined from throwing; it counts as absent.
    // A folder is no asset either.
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(assetName), ec);
}

// Adds an entry and returns its id. An empty name starts no read; Defer and LoadPrefabText rely on
// that, while the typed loads turn it into NotExist in ReadOk. A prepare function sends the read
// to the background reader, and Deliver then does not wait for it.
uint64_t ResourceService::Enqueue(const std::string& assetName, std::function<void(Pending&)> complete,
                                  Failure onFailure, std::any userData, std::function<void(FileRead&)> prepare) {
    auto p = std::make_unique<Pending>();
    p->id = m_nextId++;
    p->assetName = assetName;
    p->frame = m_engine.GetTime().FrameCount();
    p->startTicks = SDL_GetPerformanceCounter();
    p->complete = std::move(complete);
    p->onFailure = std::move(onFailure);
    p->userData = std::move(userData);
    if (!assetName.empty()) {
        // Must be decided before prepare is moved away below.
        p->background = prepare != nullptr;
        if (p->background && !m_backgroundReader) m_backgroundReader = std::make_unique<AsyncFileReader>();
        p->reader = p->background ? m_backgroundReader.get() : m_reader.get();
        std::string path = ResolvePath(assetName);
        // A file that has not fully arrived is not opened yet. Deliver starts the read once it is
        // complete, so the path and prepare are kept in the entry.
        if (!PackageArrivalState(path).complete) {
            p->arriving = std::move(path);
            p->prepare = std::move(prepare);
        } else {
            p->read = p->reader->Read(path, std::move(prepare));
        }
    }
    uint64_t id = p->id;
    m_pending.push_back(std::move(p));
    return id;
}

namespace {
// Turns the file read into a status; true when the bytes are there.
bool ReadOk(const FileRead* r, const std::string& assetName, LoadStatus& status, std::string& error) {
    if (!r) {
        status = LoadStatus::NotExist;
        error = "empty asset name";
        return false;
    }
    if (r->error.empty()) return true;
    status = r->missing ? LoadStatus::NotExist : LoadStatus::AssetError;
    error = (r->missing ? "asset not found: " : "cannot read asset: ") + assetName + " (" + r->path + ": " +
            r->error + ")";
    return false;
}

// Every typed load shares the same ending: a failed read fails with its status, then the bytes are
// decoded into the asset (decode may fail with a status and error of its own), then onSuccess runs.
// decode(FileRead&, assetName, T& out, LoadStatus&, std::string& error) -> bool.
template <class T, class Decode>
auto Completion(ResourceService::Success<T> onSuccess, Decode decode) {
    return [onSuccess = std::move(onSuccess), decode = std::move(decode)](auto& p) {
        // Has no value yet: a decoder that returns false must have set it, since Fail passes it
        // on.
        LoadStatus st;
        std::string err;
        if (!ReadOk(p.read.get(), p.assetName, st, err)) return p.Fail(st, err);
        T asset{};
        if (!decode(*p.read, p.assetName, asset, st, err)) return p.Fail(st, err);
        // The asset is moved out, so the callback becomes its owner.
        if (onSuccess) onSuccess(p.assetName, std::move(asset), p.Duration(), p.userData);
    };
}
}  // namespace

uint64_t ResourceService::LoadText(const std::string& assetName, Success<std::string> onSuccess,
                                   Failure onFailure, std::any userData) {
    auto decode = [](FileRead& r, const std::string&, std::string& text, LoadStatus&, std::string&) {
        text.assign(r.bytes.begin(), r.bytes.end());
        // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of the text.
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        return true;
    };
    return Enqueue(assetName, Completion(std::move(onSuccess), decode), std::move(onFailure),
                   std::move(userData));
}

uint64_t ResourceService::LoadBytes(const std::string& assetName, Success<std::vector<uint8_t>> onSuccess,
                                    Failure onFailure, std::any userData) {
    auto decode = [](FileRead& r, const std::string&, std::vector<uint8_t>& bytes, LoadStatus&,
                     std::string&) {
        // Moved, not copied; nothing after this step needs the bytes of the read.
        bytes = std::move(r.bytes);
        return true;
    };
    return Enqueue(assetName, Completion(std::move(onSuccess), decode), std::move(onFailure),
                   std::move(userData));
}

uint64_t ResourceService::LoadTexture(const std::string& assetName,
                                      Success<std::shared_ptr<Texture>> onSuccess, Failure onFailure,
                                      std::any userData) {
    auto decode = [this](FileRead& r, const std::string& name, std::shared_ptr<Texture>& tex, LoadStatus& st,
                         std::string& err) {
        // Set first, so that both failures below carry it.
        st = LoadStatus::AssetError;
        std::string why;
        SDL_Surface* surface = DecodePng(r.bytes.data(), r.bytes.size(), r.path, why);
        if (!surface) {
            err = "cannot decode picture " + name + ": " + why;
            return false;
        }
        // The texture is added under the name without the virtual root. The surface is freed here
        // whether or not a texture came of it.
        tex = m_engine.GetAssets().AddTexture(RelativeName(name), surface);
        SDL_FreeSurface(surface);
        if (!tex) err = "cannot make a texture from " + name;
        return tex != nullptr;
    };
    return Enqueue(assetName, Completion(std::move(onSuccess), decode), std::move(onFailure),
                   std::move(userData));
}

uint64_t ResourceService::LoadAudioClip(const std::string& assetName,
                                        Success<std::shared_ptr<AudioClip>> onSuccess, Failure onFailure,
                                        std::any userData) {
    struct Made {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };
    std::error_code ec;
    // An empty name or a failed size query leaves prepare unset, and the load takes the ordinary
    // path, where ReadOk reports the error.
    uintmax_t size = assetName.empty() ? 0 : fs::file_size(ResolvePath(assetName), ec);
    std::function<void(FileRead&)> prepare;
    if (!ec && size > kBackgroundSoundBytes)
        prepare = [name = assetName](FileRead& r) {
            auto made = std::make_shared<Made>();
            // Decoded as part of the background read. The outcome, clip or error, travels in
            // result to decode below, which hands it over in Deliver.
            made->clip = AudioClip::Decode(r.bytes, name, made->error);
            r.bytes = {};
            r.result = std::move(made);
        };
    auto decode = [](FileRead& r, const std::string& name, std::shared_ptr<AudioClip>& clip, LoadStatus& st,
                     std::string& err) {
        st = LoadStatus::AssetError;
        if (auto* made = std::any_cast<std::shared_ptr<Made>>(&r.result)) {
            clip = std::move((*made)->clip);
            err = (*made)->error;
        } else {
            // Without a prepared result, as for small sounds, the decoding happens here, inside
            // Deliver.
            clip = AudioClip::Decode(r.bytes, name, err);
        }
        return clip != nullptr;
    };
    return Enqueue(assetName, Completion(std::move(onSuccess), decode), std::move(onFailure),
                   std::move(userData), std::move(prepare));
}

uint64_t ResourceService::LoadPrefab(const std::string& assetName,
                                     Success<std::unique_ptr<Node>> onSuccess, Failure onFailure,
                                     std::any userData) {
    auto decode = [this](FileRead& r, const std::string& name, std::unique_ptr<Node>& tree,
                         LoadStatus& st, std::string& err) {
        if (!m_prefabBuilder) {
            st = LoadStatus::NotReady;
            err = "no prefab reader for " + name;
            return false;
        }
        // A view into the bytes of the read: a builder must not keep it after it returns.
        std::string_view text(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
        tree = m_prefabBuilder(text, name, err);
        if (tree) return true;
        st = LoadStatus::AssetError;
        // A builder may return null without giving a reason; the caller still gets one.
        if (err.empty()) err = "prefab " + name + " could not be built";
        return false;
    };
    return Enqueue(assetName, Completion(std::move(onSuccess), decode), std::move(onFailure),
                   std::move(userData));
}

uint64_t ResourceService::LoadPrefabText(const std::string& assetName, std::string text,
                                         Success<std::unique_ptr<Node>> onSuccess, Failure onFailure,
                                         std::any userData) {
    // There is no file to read, so Completion is not used; the text travels inside the callback
    // and is parsed in Deliver, like a loaded prefab.
    auto complete = [this, assetName, text = std::move(text), onSuccess = std::move(onSuccess)](Pending& p) {
        std::string error;
        std::unique_ptr<Node> tree;
        if (m_prefabBuilder) tree = m_prefabBuilder(text, assetName, error);
        else error = "no prefab reader for " + assetName;
        if (tree) {
            if (onSuccess) onSuccess(assetName, std::move(tree), p.Duration(), p.userData);
            return;
        }
        if (error.empty()) error = "prefab " + assetName + " could not be built";
        p.Fail(LoadStatus::AssetError, error);
    };
    uint64_t id = Enqueue("", std::move(complete), std::move(onFailure), std::move(userData));
    // Enqueue got an empty name to avoid a read. The real one is put in afterwards, for Fail to
    // report; back() is the entry just added.
    m_pending.back()->assetName = assetName;
    return id;
}

// Runs fn from Deliver in a later frame. It keeps its place in the queue, so a load ahead of it
// whose file is still arriving delays it too.
uint64_t ResourceService::Defer(std::function<void()> fn) {
    return Enqueue("",
                   [fn = std::move(fn)](Pending&) {
                       if (fn) fn();
                   },
                   nullptr, {});
}

// Only marks the entry; Deliver removes it without calling either callback. Gives false for an id
// that is unknown, already removed or already cancelled.
bool ResourceService::CancelLoad(uint64_t serialId) {
    for (auto& p : m_pending) {
        if (p->id == serialId && !p->cancelled) {
            p->cancelled = true;
            return true;
        }
    }
    return false;
}

bool ResourceService::IsLoading(uint64_t serialId) const {
    for (auto& p : m_pending)
        if (p->id == serialId) return !p->cancelled;
    return false;
}

void ResourceService::Deliver() {
    // A callback may call Deliver again; the loop already running goes on alone.
    if (m_delivering) return;
    m_delivering = true;
    long frame = m_engine.GetTime().FrameCount();
    // Loads requested by the callbacks join the back of the list and wait for a later frame. A load
    // still decoding in the background stays for a later delivery; the others are waited for. A load of
    // a file still arriving holds up itself and every load after it until the file's part is in.
    size_t i = 0;
    // Entries stand in the order of their requests, so the first one of the current frame ends the
    // loop. The size is read anew each round because callbacks may add entries.
    for (; i < m_pending.size() && m_pending[i]->frame < frame; ++i) {
        Pending& p = *m_pending[i];
        if (!p.arriving.empty() && !p.cancelled) {
            if (!PackageArrivalState(p.arriving).complete) break;
            p.read = p.reader->Read(p.arriving, std::move(p.prepare));
        }
        // Cleared also for a cancelled load, which is then dropped without a read.
        p.arriving.clear();
        if (p.read && p.background && !p.cancelled && !p.reader->Done(*p.read)) continue;
        if (p.read && !p.background) p.reader->Wait(*p.read);
        // Marked before the callback and also for cancelled entries, so the erase below removes
        // both.
        p.delivered = true;
        if (!p.cancelled) p.complete(p);
    }
    // The path that broke the loop off, or empty when no arriving file held it up.
    m_arriving = i < m_pending.size() && m_pending[i]->frame < frame ? m_pending[i]->arriving : std::string();
    auto end = m_pending.begin() + static_cast<long>(i);
    // Only up to i, as the entries from there on were not handled. Background loads still decoding
    // are unmarked and stay.
    m_pending.erase(std::remove_if(m_pending.begin(), end, [](const auto& p) { return p->delivered; }), end);
    m_delivering = false;
    // After the loop, when m_pending is in order again, because update callbacks run from here and
    // may queue loads or call Shutdown.
    m_updater->Poll();
}

void ResourceService::Shutdown() {
    if (m_updater) m_updater->Shutdown();
    if (m_delivering) {
        // Called from a completion callback: the delivery loop drops what is left.
        for (auto& p : m_pending)
            p->cancelled = true;
        return;
    }
    // Sounds decoding in the background are not waited for: their reader drops what it has not begun.
    for (auto& p : m_pending)
        if (p->read && !p->background) p->reader->Wait(*p->read);
    // Entries are dropped without their callbacks.
    m_pending.clear();
}

void ResourceService::InitResources(std::function<void()> done) {
    // The packed list by its full path: the installed set carries a list of the same name.
    std::string packed = (fs::path(m_engine.AssetRoot()) / ResourceVersionList::kFileName).string();
    // Both outcomes end here, so done runs with or without a list. m_versionList must be settled
    // first: Open hashes it and keeps its address.
    auto open = [this, done] {
        m_updater->Open(m_versionList);
        if (done) done();
    };
    LoadText(
        packed,
        [this, open](const std::string& asset, std::string text, float, const std::any&) {
            std::string error;
            m_hasVersionList = m_versionList.FromJson(text, asset, error);
            if (!m_hasVersionList) m_engine.GetLog().Error("resource version list unreadable: " + error);
            open();
        },
        [this, open](const std::string&, LoadStatus, const std::string& error, const std::any&) {
            // Loose assets have no list; a package without one can still run from what it holds.
            if (!m_config.editorResourceMode) m_engine.GetLog().Warning("no resource version list: " + error);
            m_hasVersionList = false;
            m_versionList = {};
            open();
        });
}

const std::string& ResourceService::LiveFolder() const {
    return m_updater->LiveFolder();
}

// A prefix of slashes only becomes empty, which the updater refuses as no address.
void ResourceService::SetUpdatePrefixUri(std::string uri) {
    while (!uri.empty() && uri.back() == '/') uri.pop_back();
    m_updatePrefixUri = std::move(uri);
}

const ResourceVersionList& ResourceService::VersionList() const {
    const ResourceVersionList* live = m_updater->LiveList();
    return live ? *live : m_versionList;
}

bool ResourceService::HasVersionList() const {
    return m_updater->LiveList() || m_hasVersionList;
}

// With version 7 in use, 6 and 8 both give NeedUpdate. The number is also passed to the updater,
// which refuses to go back to an older release and rejects a list of another version.
CheckVersionListResult ResourceService::CheckVersionList(int latestInternalResourceVersion) {
    m_updater->ExpectVersion(latestInternalResourceVersion);
    return HasVersionList() && VersionList().internalResourceVersion == latestInternalResourceVersion
               ? CheckVersionListResult::Updated
               : CheckVersionListResult::NeedUpdate;
}

void ResourceService::UpdateVersionList(int64_t length, uint32_t hashCode, int64_t zipLength, uint32_t zipHashCode,
                                        const std::string& sha256, VersionListSuccess onSuccess,
                                        UpdateFailure onFailure) {
    m_updater->UpdateVersionList(m_updatePrefixUri, length, hashCode, zipLength, zipHashCode, sha256,
                                 std::move(onSuccess), std::move(onFailure));
}

void ResourceService::CheckResources(CheckResourcesDone done) {
    m_updater->CheckResources(std::move(done));
}

void ResourceService::UpdateResources(UpdateResourcesDone done) {
    m_updater->UpdateResources(m_updatePrefixUri, std::move(done));
}

ResourceUpdateProgress ResourceService::UpdateProgress() const {
    return m_updater->Progress();
}

bool ResourceService::Updating() const {
    return m_updater->Busy();
}

namespace {
std::function<PackageArrival(const std::string&)>& ArrivalPoll() {
    // One poll for the whole process, shared by every service and built on first use.
    static std::function<PackageArrival(const std::string&)> poll;
    return poll;
}
}  // namespace

void ResourceService::SetPackageArrival(std::function<PackageArrival(const std::string& file)> poll) {
    ArrivalPoll() = std::move(poll);
}

PackageArrival ResourceService::PackageArrivalState(const std::string& file) {
    return ArrivalPoll() ? ArrivalPoll()(file) : PackageArrival{};
}

}  // namespace ww
