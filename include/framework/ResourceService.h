// Asynchronous loading of assets from the asset root: files are read off the main thread and every
// completion is delivered on the main thread, in the order requested, on a later frame than the request
// (the framework calls Deliver in the engine's async-load stage). Also the resource mode, the version
// lists, and updating resources from a server into the read-write folder (docs/framework.md has the
// folder layout and the server's).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ResourceVersionList.h"

namespace ww {

class Engine;
class Node;
class AsyncFileReader;
struct FileRead;
class ResourceUpdater;
class Texture;
class AudioClip;

enum class ResourceMode { Unspecified, Package, Updatable };
enum class LoadStatus { Ok, NotExist, NotReady, AssetError, Cancelled };
const char* LoadStatusName(LoadStatus status);
enum class CheckVersionListResult { Updated, NeedUpdate };
const char* CheckVersionListResultName(CheckVersionListResult result);

// What CheckResources found: files of the installed set the new list drops, files to download, and their
// bytes (files are served as they are, so the compressed total is the same number).
struct ResourceCheckResult {
    int removedCount = 0;
    int updateCount = 0;
    int64_t updateTotalLength = 0;
    int64_t updateTotalZipLength = 0;
};

// Downloads of UpdateResources so far; active while they run.
struct ResourceUpdateProgress {
    bool active = false;
    int filesDone = 0, filesTotal = 0;
    int64_t bytesDone = 0, bytesTotal = 0;
};

// Where the package is still arriving (the page downloads it in parts, the menu's while the loading view
// shows, the other main levels' later): whether a file's part is here, and how much of that part is.
struct PackageArrival {
    bool complete = true;
    int64_t bytesDone = 0, bytesTotal = 0;
};

class ResourceService {
public:
    // For the whole process: the function that says whether a file (as ResolvePath names it) has arrived
    // and how much of its part has, the empty name standing for what the menu needs; none set means the
    // package is all here. The start waits for the menu's part; a load of a file still arriving waits in
    // Deliver, and every load after it with it (loads complete in request order).
    static void SetPackageArrival(std::function<PackageArrival(const std::string& file)> poll);
    static PackageArrival PackageArrivalState(const std::string& file = {});
    // The file the deliveries wait for; empty when none does.
    const std::string& ArrivingFile() const { return m_arriving; }

    template <class T>
    using Success =
        std::function<void(const std::string& assetName, T asset, float duration, const std::any& userData)>;
    using Failure = std::function<void(const std::string& assetName, LoadStatus status,
                                       const std::string& error, const std::any& userData)>;
    // Builds an object tree from a prefab's text (detached, no hooks run yet); null with error on failure.
    using PrefabBuilder = std::function<std::unique_ptr<Node>(
        std::string_view text, const std::string& assetName, std::string& error)>;

    struct Config {
        std::string virtualRoot = "Assets/MainGame";  // asset names may start with it; it stands for the root
        // The folder in the data folder that holds installed updates (the live set wins over packed files)
        // and the staging folder of an update in progress. Empty: updates cannot be installed.
        std::string readWritePath;
        bool editorResourceMode = false;  // running from loose source assets
        ResourceMode mode = ResourceMode::Package;
        // The update server's base URL given at start (the command line); empty: the game's own setting.
        std::string updateServerUrl;
        // Updates: connecting, the version list, and a download that stops moving each give up after
        // this; a whole file after downloadTimeoutSeconds however it moves.
        float updateTimeoutSeconds = 15;
        float downloadTimeoutSeconds = 600;
        int concurrentDownloads = 4;
        // The Ed25519 public keys (hex) a release's signature must come from; empty: the game's own.
        std::vector<std::string> updatePublicKeys;
    };
    using VersionListSuccess = std::function<void(const std::string& downloadPath, const std::string& uri)>;
    using UpdateFailure = std::function<void(const std::string& error)>;
    using CheckResourcesDone = std::function<void(const ResourceCheckResult& result)>;
    using UpdateResourcesDone =
        std::function<void(const std::string& groupName, bool success, const std::string& error)>;

    ResourceService(Engine& engine, Config config);
    ~ResourceService();
    ResourceService(const ResourceService&) = delete;
    ResourceService& operator=(const ResourceService&) = delete;

    // Each load returns a serial id (for CancelLoad). Callbacks run in Deliver, never inside the call.
    uint64_t LoadText(const std::string& assetName, Success<std::string> onSuccess, Failure onFailure,
                      std::any userData = {});
    uint64_t LoadBytes(const std::string& assetName, Success<std::vector<uint8_t>> onSuccess,
                       Failure onFailure, std::any userData = {});
    // A picture decoded on the main thread into a texture of the engine's asset cache (cached there under
    // its path below the asset root). A missing or undecodable file fails, naming the path.
    uint64_t LoadTexture(const std::string& assetName, Success<std::shared_ptr<Texture>> onSuccess,
                         Failure onFailure, std::any userData = {});
    // A sound decoded for the mixer; fails when the mixer is not open. A long one (music: a file of more
    // than kBackgroundSoundBytes) is read and decoded on a worker of its own, so neither the frame nor
    // other reads wait for it (a 100 s tune takes 100 to 160 ms to convert to the device's rate); it is
    // delivered with the first frame after its decoding ends, possibly after loads asked for later.
    // Shorter ones are decoded on the main thread in the next frame's delivery, in order.
    uint64_t LoadAudioClip(const std::string& assetName, Success<std::shared_ptr<AudioClip>> onSuccess,
                           Failure onFailure, std::any userData = {});
    // A fresh tree on every call. Built by the engine's prefab reader unless another builder is set.
    uint64_t LoadPrefab(const std::string& assetName, Success<std::unique_ptr<Node>> onSuccess,
                        Failure onFailure, std::any userData = {});
    // The same from prefab text that is no file (a level a player made); assetName stands for the file in
    // messages. Built in the delivery of a later frame, in order with the loads.
    uint64_t LoadPrefabText(const std::string& assetName, std::string text, Success<std::unique_ptr<Node>> onSuccess,
                            Failure onFailure, std::any userData = {});
    // Runs fn in the delivery of a later frame, in order with the loads: for outcomes that need no file
    // but must keep the asynchronous contract (a refused request, an asset already cached).
    uint64_t Defer(std::function<void()> fn);
    // A cancelled load calls neither callback. False when no such load is pending.
    bool CancelLoad(uint64_t serialId);
    bool IsLoading(uint64_t serialId) const;
    size_t PendingCount() const { return m_pending.size(); }
    static constexpr uintmax_t kBackgroundSoundBytes = 256 * 1024;

    // Completes, in request order, every load requested before the current frame; waits for file reads
    // still running so that runs are repeatable frame by frame.
    void Deliver();
    // Drops every pending load without callbacks.
    void Shutdown();

    // Replaces the engine's prefab reader (tools, tests); null goes back to it.
    void SetPrefabBuilder(PrefabBuilder builder);

    // "Assets/MainGame/DataTable/A.txt" -> "DataTable/A.txt": the name below the asset root.
    std::string RelativeName(const std::string& assetName) const;
    // "Assets/MainGame/DataTable/A.txt" or "DataTable/A.txt" -> the file to read.
    std::string ResolvePath(const std::string& assetName) const;
    bool HasAsset(const std::string& assetName) const;

    bool EditorResourceMode() const { return m_config.editorResourceMode; }
    ResourceMode Mode() const { return m_config.mode; }
    // Chosen before InitResources (the game turns updates on when an update server is set).
    void SetResourceMode(ResourceMode mode) { m_config.mode = mode; }
    const Config& Settings() const { return m_config; }
    const std::string& ReadWritePath() const { return m_config.readWritePath; }
    // The folder of the installed update whose files win over the packed ones; empty when none is.
    const std::string& LiveFolder() const;
    void SetUpdatePrefixUri(std::string uri);
    const std::string& UpdatePrefixUri() const { return m_updatePrefixUri; }

    // Reads the packed version list (if the build made one) and the installed update (when it was made
    // for this package), and calls done on a later frame.
    void InitResources(std::function<void()> done);
    // The local list: the installed update's, else the packed one.
    const ResourceVersionList& VersionList() const;
    bool HasVersionList() const;
    int InternalResourceVersion() const { return VersionList().internalResourceVersion; }
    const ResourceVersionList& PackageVersionList() const { return m_versionList; }
    // Updated when the local list has the server's version; also remembers the version, which the list
    // downloaded next must carry.
    CheckVersionListResult CheckVersionList(int latestInternalResourceVersion);

    // Downloads the server's list (compressed) below the update prefix, checks both lengths and hashes,
    // its SHA-256 (sha256, from the signed version file) and every entry, and keeps it in the staging
    // folder; the installed set stays as it is. A version older than the local list's is refused (a
    // replayed release), and so is a list that does not give every file's SHA-256. Exactly one of the
    // callbacks runs, on a later frame.
    void UpdateVersionList(int64_t length, uint32_t hashCode, int64_t zipLength, uint32_t zipHashCode,
                           const std::string& sha256, VersionListSuccess onSuccess, UpdateFailure onFailure);
    // Compares the list to install (the downloaded one, else the local one) with what is here: files that
    // match the package, the installed set or a verified download in staging need nothing. When nothing
    // is left to download but the list differs from the installed one, it is installed at once. Runs
    // done on a later frame.
    void CheckResources(CheckResourcesDone done);
    // Downloads what CheckResources found into the staging folder, verifying each file's length, CRC-32
    // and SHA-256; when every file is there, the staging folder becomes the installed set in one step. On any
    // failure nothing changes but verified files kept in staging for the next try. done runs once, on a
    // later frame; the group name is empty (all resources form one group).
    void UpdateResources(UpdateResourcesDone done);
    ResourceUpdateProgress UpdateProgress() const;
    bool Updating() const;

private:
    struct Pending;
    uint64_t Enqueue(const std::string& assetName, std::function<void(Pending&)> complete, Failure onFailure,
                     std::any userData, std::function<void(FileRead&)> prepare = nullptr);

    Engine& m_engine;
    Config m_config;
    std::unique_ptr<AsyncFileReader> m_reader;
    std::unique_ptr<AsyncFileReader> m_backgroundReader;  // long sounds, read and decoded; made when needed
    std::vector<std::unique_ptr<Pending>> m_pending;
    uint64_t m_nextId = 1;
    bool m_delivering = false;
    std::string m_arriving;
    PrefabBuilder m_prefabBuilder;
    std::string m_updatePrefixUri;
    ResourceVersionList m_versionList;  // the packed one
    bool m_hasVersionList = false;
    std::unique_ptr<ResourceUpdater> m_updater;
};

}  // namespace ww
