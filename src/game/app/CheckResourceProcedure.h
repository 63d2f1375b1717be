// Makes the resources ready before anything is loaded. Packaged mode: the packaged resources (and an
// update installed earlier) are initialised. Updatable mode (an update server is set: --update-url or the
// setting "Setting.HotfixUrl"): the server's "version.txt" is asked for, a newer version list and the
// changed files are downloaded, verified and installed, with the loading view showing the download. Then
// start-up goes on to preloading, whatever happened: a server that cannot be reached, answers garbage or
// fails midway leaves the installed resources in use, with the reason logged and shown on the view.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/EventService.h"
#include "framework/Procedure.h"

namespace ww {

// The server's "version.txt": the published resource version and the length and hash of the version
// list, plain and compressed (all 32-bit whole numbers; a hash may be written signed or unsigned), the
// list's SHA-256 and the release's Ed25519 signature over all of them (hex).
struct VersionInfo {
    // A longer "version.txt" is refused unread.
    static constexpr int64_t kMaxBytes = 4096;
    int InternalResourceVersion = 0;
    int VersionListLength = 0;
    int VersionListHashCode = 0;
    int VersionListZipLength = 0;
    int VersionListZipHashCode = 0;
    std::string VersionListSha256;
    std::string Signature;

    // Nothing (with the reason) when the text is not such an object, a number is out of range, or the
    // list's SHA-256 or the signature is missing (an unsigned release).
    static std::optional<VersionInfo> Parse(const std::string& text, std::string& why);
    // True when one of the keys signed these numbers; false with the reason.
    bool Verify(const std::vector<std::string>& publicKeys, std::string& why) const;
};

class CheckResourceProcedure : public Procedure {
    WW_PROCEDURE(CheckResourceProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    bool InitComplete() const { return m_initComplete; }
    // Why the update did not happen; empty when it did or none was asked for.
    const std::string& FallbackReason() const { return m_fallbackReason; }
    // The loading view's words for the update ("Update.*" keys), from the dictionary when it reads.
    std::string Word(const std::string& key) const;

private:
    bool IsMine(const std::any& userData) const;
    void CheckVersion();
    void RequestVersion();
    void OnVersionText(const std::string& text);
    void CheckResources();
    void UpdateResources(int count, int64_t totalLength);
    void FallBack(const std::string& reason);
    void ReadWords();
    void MarkReady();

    bool m_initComplete = false;
    bool m_downloading = false;
    int m_epoch = 0;  // callbacks of an earlier entry are ignored
    std::string m_fallbackReason;
    std::map<std::string, std::string> m_words;
    std::vector<EventSubscription> m_subscriptions;
};

}  // namespace ww
