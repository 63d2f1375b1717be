// Asynchronous loading of assets from the asset root: files are read off the main thread and every
// completion is delivered on the main thread, in the order requested, on a later frame than the request
// (the framework calls Deliver in the engine's async-load stage). Also the resource mode and the version
// list of packed resources.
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
class Texture;
class AudioClip;

enum class ResourceMode { Unspecified, Package, Updatable };
enum class LoadStatus { Ok, NotExist, NotReady, AssetError, Cancelled };
const char* LoadStatusName(LoadStatus status);
enum class CheckVersionListResult { Updated, NeedUpdate };

class ResourceService {
public:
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
        std::string readWritePath;                    // updated files found here win over packed ones
        bool editorResourceMode = false;              // running from loose source assets
        ResourceMode mode = ResourceMode::Package;
    };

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
    // A sound decoded for the mixer on the main thread; fails when the mixer is not open.
    uint64_t LoadAudioClip(const std::string& assetName, Success<std::shared_ptr<AudioClip>> onSuccess,
                           Failure onFailure, std::any userData = {});
    // A fresh tree on every call. Built by the engine's prefab reader unless another builder is set.
    uint64_t LoadPrefab(const std::string& assetName, Success<std::unique_ptr<Node>> onSuccess,
                        Failure onFailure, std::any userData = {});
    // Runs fn in the delivery of a later frame, in order with the loads: for outcomes that need no file
    // but must keep the asynchronous contract (a refused request, an asset already cached).
    uint64_t Defer(std::function<void()> fn);
    // A cancelled load calls neither callback. False when no such load is pending.
    bool CancelLoad(uint64_t serialId);
    bool IsLoading(uint64_t serialId) const;
    size_t PendingCount() const { return m_pending.size(); }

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
    const std::string& ReadWritePath() const { return m_config.readWritePath; }
    void SetUpdatePrefixUri(std::string uri) { m_updatePrefixUri = std::move(uri); }
    const std::string& UpdatePrefixUri() const { return m_updatePrefixUri; }

    // Reads the packed version list (if the build made one) and calls done on a later frame.
    void InitResources(std::function<void()> done);
    const ResourceVersionList& VersionList() const { return m_versionList; }
    bool HasVersionList() const { return m_hasVersionList; }
    int InternalResourceVersion() const { return m_versionList.internalResourceVersion; }
    CheckVersionListResult CheckVersionList(int latestInternalResourceVersion) const;

private:
    struct Pending;
    uint64_t Enqueue(const std::string& assetName, std::function<void(Pending&)> complete, Failure onFailure,
                     std::any userData);

    Engine& m_engine;
    Config m_config;
    std::unique_ptr<AsyncFileReader> m_reader;
    std::vector<std::unique_ptr<Pending>> m_pending;
    uint64_t m_nextId = 1;
    bool m_delivering = false;
    PrefabBuilder m_prefabBuilder;
    std::string m_updatePrefixUri;
    ResourceVersionList m_versionList;
    bool m_hasVersionList = false;
};

}  // namespace ww
