// The update half of the resource service: the installed set in the read-write folder, the staging
// folder, the downloads and the one-step install. Everything runs on the main thread but the transfers
// (a web-request worker of its own) and their hashing.
//
// Layout of the read-write folder R:
//   R/current.json   {"Format": 1, "Set": "set-3", "PackageListHash": n}: which set is installed, and for
//                    which package (the hash of the packed list); replaced in one rename
//   R/set-3/         the installed set: the files that differ from the package, and its own list
//   R/staging/       the set being built: verified downloads, "*.part" while they arrive
// Anything else in R is a leftover of an interrupted install and is removed when the set is read.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ResourceService.h"
#include "framework/ResourceVersionList.h"

namespace ww {

class Engine;
class WebRequestWorker;
struct WebResult;

class ResourceUpdater {
public:
    using Defer = std::function<void(std::function<void()>)>;
    static constexpr const char* kPointerFileName = "current.json";
    static constexpr const char* kStagingFolderName = "staging";
    static constexpr int64_t kMaxListBytes = int64_t{64} << 20;

    // defer runs a function in a later frame's delivery (the resource service's Defer).
    ResourceUpdater(Engine& engine, const ResourceService::Config& config, Defer defer);
    ~ResourceUpdater();

    // Reads the installed set; a set made for another package, or one that cannot be read, is set
    // aside with a logged reason. Leftovers of interrupted installs are removed.
    void Open(const ResourceVersionList& packaged);
    const std::string& LiveFolder() const { return m_liveFolder; }
    const ResourceVersionList* LiveList() const { return m_liveFolder.empty() ? nullptr : &m_liveList; }

    void ExpectVersion(int version) { m_expectedVersion = version; }
    void UpdateVersionList(const std::string& prefix, int64_t length, uint32_t hashCode, int64_t zipLength,
                           uint32_t zipHashCode, const std::string& sha256,
                           ResourceService::VersionListSuccess onSuccess,
                           ResourceService::UpdateFailure onFailure);
    void CheckResources(ResourceService::CheckResourcesDone done);
    void UpdateResources(const std::string& prefix, ResourceService::UpdateResourcesDone done);
    ResourceUpdateProgress Progress() const;
    bool Busy() const { return m_listJob.has_value() || m_downloading; }

    // Takes finished transfers (called from the service's delivery).
    void Poll();
    // Drops every transfer; no callback follows.
    void Shutdown();

private:
    enum class Source { Package, Live, Staged, Download };
    struct Need {
        ResourceVersion resource;
        Source source = Source::Download;
    };
    struct Download {
        ResourceVersion resource;
        int serialId = 0;
        std::shared_ptr<std::atomic<int64_t>> received;
        std::filesystem::path partial, final;
    };
    struct ListJob {
        int serialId = 0;
        std::string uri;
        int64_t length = 0;
        uint32_t hashCode = 0;
        std::string sha256;
        long frame = 0;
        ResourceService::VersionListSuccess onSuccess;
        ResourceService::UpdateFailure onFailure;
    };

    const ResourceVersionList& Target() const;
    WebRequestWorker& Worker();
    long Frame() const;
    void Fail(const std::string& error);
    void FinishList(WebResult& result);
    void FinishDownload(WebResult& result);
    void StartDownloads();
    void EndDownloads();
    // The plan for the target list: where each needed file comes from.
    void Plan();
    bool PrepareStaging(std::string& error);
    bool Install(std::string& error);
    void DropLiveSet(const std::string& why);
    void SetLive(const std::filesystem::path& folder, ResourceVersionList list);

    Engine& m_engine;
    ResourceService::Config m_config;
    Defer m_defer;
    std::filesystem::path m_root, m_staging;
    const ResourceVersionList* m_packaged = nullptr;
    uint32_t m_packageListHash = 0;

    std::string m_liveFolder;
    ResourceVersionList m_liveList;
    std::optional<ResourceVersionList> m_target;  // the downloaded list, until installed
    std::optional<int> m_expectedVersion;
    std::vector<Need> m_plan;
    int m_removedCount = 0;

    std::unique_ptr<WebRequestWorker> m_worker;
    int m_nextSerial = 0;
    std::optional<ListJob> m_listJob;
    std::pair<int64_t, uint32_t> m_listExpectedZip{0, 0};
    std::vector<WebResult> m_ready;  // finished, waiting for a later frame

    bool m_downloading = false;
    long m_downloadFrame = 0;
    std::string m_prefix;
    std::vector<Download> m_queue, m_running;
    size_t m_queued = 0;  // next of m_queue to start
    int m_filesDone = 0, m_filesTotal = 0;
    int64_t m_bytesDone = 0, m_bytesTotal = 0;
    std::string m_error;  // the first failure of the downloads
    ResourceService::UpdateResourcesDone m_done;
};

}  // namespace ww
