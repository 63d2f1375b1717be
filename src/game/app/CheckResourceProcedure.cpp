/*
 * Runs the resource check as a chain of callbacks, each step starting the next: initialise,
 * request the version text, parse and verify it, update the version list, check the files,
 * download them. Each path that completes ends in MarkReady, directly or through FallBack, and
 * that only sets a flag; the frame update sees it and moves on to preloading. Web answers are
 * matched by the procedure's own pointer as user data, while resource callbacks carry the epoch
 * they were started in and do nothing once it has changed.
 */
#include "app/CheckResourceProcedure.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "data/CustomLocalizationHelper.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/FrameworkEvents.h"
#include "framework/FrameworkLog.h"
#include "framework/Language.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ReleaseSignature.h"
#include "framework/ResourceRelease.h"
#include "framework/ResourceService.h"
#include "framework/SettingsStore.h"
#include "framework/WebRequestService.h"

namespace ww {

namespace {

// The view's words when the dictionary cannot be read (it may be the very file an update repairs).
const std::map<std::string, std::string>& BuiltInWords(bool chinese) {
    // The placeholders follow the order in which OnUpdate passes its numbers to ShowDownload:
    // files done, files total, bytes done, bytes total. Both languages need the same keys, since
    // Word looks them up by the same names.
    static const std::map<std::string, std::string> english = {
        {"Update.Checking", "Checking for updates..."},
        {"Update.Downloading", "Downloading update: {0} of {1} files, {2} of {3}"},
        {"Update.Installed", "Update installed"},
        {"Update.FellBack", "Update not possible right now; playing with the installed game files."},
    };
    static const std::map<std::string, std::string> simplified = {
        {"Update.Checking", "正在检查更新..."},
        {"Update.Downloading", "正在下载更新：{0}/{1} 个文件，{2}/{3}"},
        {"Update.Installed", "更新完成"},
        {"Update.FellBack", "暂时无法更新，使用已安装的游戏文件。"},
    };
    return chinese ? simplified : english;
}

bool CurrentLanguageIsChinese() {
    LocalizationService* l = ServiceHub::Localization();
    // Without a localization service this is false, so the English words are used.
    return l && l->CurrentLanguage() == Language::ChineseSimplified;
}

// A 32-bit whole number from lo to hi; hashes may come signed or unsigned and mean the same bits.
bool ReadField(const nlohmann::json& doc, const char* key, int64_t lo, int64_t hi, int& out, std::string& why) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) {
        why = std::string("\"") + key + "\" is " + (it == doc.end() ? "missing" : "not a whole number");
        return false;
    }
    // An unsigned value above hi is replaced by hi + 1 so that the range check refuses it.
    // Converted directly, 18446744073709551615 would turn into -1 as a signed 64-bit number and
    // pass as a hash, whose lower bound is negative.
    int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)
                    ? hi + 1
                    : it->get<int64_t>();
    if (v < lo || v > hi) {
        why = std::string("\"") + key + "\" is " + it->dump() + ", out of range";
        return false;
    }
    // Going through uint32_t keeps the low 32 bits, so a hash written as 4294967295 and one
    // written as -1 are both stored as -1. Plain lengths are at most the 32-bit signed maximum and
    // come through unchanged.
    out = static_cast<int>(static_cast<uint32_t>(v));
    return true;
}

// Hex of exactly `bytes` bytes, kept in lower case; a release without it is unsigned.
bool ReadHex(const nlohmann::json& doc, const char* key, size_t bytes, std::string& out, std::string& why) {
    auto it = doc.find(key);
    std::vector<unsigned char> raw;
    if (it == doc.end()) {
        why = std::string("\"") + key + "\" is missing (an unsigned release is not installed)";
        return false;
    }
    // The type test must come first, because get<std::string>() throws on a JSON value that is not
    // a string.
    if (!it->is_string() || !ReleaseSignature::FromHex(it->get<std::string>(), bytes, raw)) {
        why = std::string("\"") + key + "\" is not " + std::to_string(bytes * 2) + " hex digits";
        return false;
    }
    // Writing the decoded bytes out again gives one spelling whatever letter case the server used.
    // Verify puts the list's hash into the signed digest as this text.
    out = ReleaseSignature::ToHex(raw.data(), raw.size());
    return true;
}

}  // namespace

std::optional<VersionInfo> VersionInfo::Parse(const std::string& text, std::string& why) {
    // With false as the third argument the parser reports bad input as a discarded value instead
    // of throwing, so garbage from a server ends in a reason and not an exception.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    // The hash fields accept everything from the signed minimum to the unsigned maximum, which
    // covers both ways of writing the same 32 bits.
    constexpr int64_t kUintMax = std::numeric_limits<uint32_t>::max();
    VersionInfo v;
    // The chain stops at the first field that fails, so why names that field. Lengths start at 1,
    // which refuses an empty list, while resource version 0 is allowed.
    if (!ReadField(doc, "InternalResourceVersion", 0, kIntMax, v.InternalResourceVersion, why) ||
        !ReadField(doc, "VersionListLength", 1, kIntMax, v.VersionListLength, why) ||
        !ReadField(doc, "VersionListHashCode", kIntMin, kUintMax, v.VersionListHashCode, why) ||
        !ReadField(doc, "VersionListZipLength", 1, kIntMax, v.VersionListZipLength, why) ||
        !ReadField(doc, "VersionListZipHashCode", kIntMin, kUintMax, v.VersionListZipHashCode, why) ||
        !ReadHex(doc, "VersionListSha256", ReleaseSignature::kSha256Bytes, v.VersionListSha256, why) ||
        !ReadHex(doc, "Signature", ReleaseSignature::kSignatureBytes, v.Signature, why))
        return std::nullopt;
    return v;
}

bool VersionInfo::Verify(const std::vector<std::string>& publicKeys, std::string& why) const {
    // The signed message is rebuilt from the parsed fields, not taken from the received text, so
    // spacing and key order in the file do not matter. The hashes return to unsigned here: a
    // stored -1 becomes 4294967295 again. The resource version is part of the message too, so the
    // signature ties it to this particular list.
    ResourceVersionList::Digest d;
    d.length = VersionListLength;
    d.hashCode = static_cast<uint32_t>(VersionListHashCode);
    d.zipLength = VersionListZipLength;
    d.zipHashCode = static_cast<uint32_t>(VersionListZipHashCode);
    d.sha256 = VersionListSha256;
    return ReleaseSignature::Verify(ResourceRelease::SignedMessage(InternalResourceVersion, d), Signature, publicKeys, why);
}

bool CheckResourceProcedure::IsMine(const std::any& userData) const {
    // Other requests raise the same web events. The cast succeeds only for a stored
    // CheckResourceProcedure*, and yields null for other types.
    auto* p = std::any_cast<CheckResourceProcedure*>(&userData);
    return p && *p == this;
}

std::string CheckResourceProcedure::Word(const std::string& key) const {
    // Looks in the dictionary's words first, then in the built-in ones, and returns the key itself
    // when neither has it, so the caller always gets some text.
    if (auto it = m_words.find(key); it != m_words.end()) return it->second;
    const auto& builtIn = BuiltInWords(CurrentLanguageIsChinese());
    auto it = builtIn.find(key);
    return it != builtIn.end() ? it->second : key;
}

void CheckResourceProcedure::OnEnter(ProcedureOwner&) {
    m_initComplete = false;
    m_downloading = false;
    m_fallbackReason.clear();
    // Callbacks capture this number and compare it when they run. If one entry runs as epoch 1,
    // leaving makes it 2 and the next entry 3, so a late callback from the first still holds 1 and
    // is dropped.
    ++m_epoch;
    if (EventService* events = ServiceHub::Event()) {
        m_subscriptions.push_back(events->SubscribeScoped<WebRequestSuccessEventArgs>(
            [this](const void*, const WebRequestSuccessEventArgs& e) {
                if (IsMine(e.userData)) OnVersionText(e.Text());
            }));
        // A request that fails or gets no answer in time falls back instead of waiting for ever.
        m_subscriptions.push_back(events->SubscribeScoped<WebRequestFailureEventArgs>(
            [this](const void*, const WebRequestFailureEventArgs& e) {
                if (IsMine(e.userData))
                    FallBack(e.webRequestUri + ": " + (e.timedOut ? "no answer in time (" + e.errorMessage + ")"
                                                                  : e.errorMessage));
            }));
    }
    CheckVersion();
}

void CheckResourceProcedure::OnLeave(ProcedureOwner&, bool) {
    m_subscriptions.clear();
    // Resource callbacks are not event subscriptions, so clearing the list does not stop them; the
    // new epoch does.
    ++m_epoch;
}

void CheckResourceProcedure::CheckVersion() {
    ResourceService* resource = ServiceHub::Resource();
    if (!resource) return;
    // The setting turns updates on as the command line does; a desktop game without either stays on the
    // packaged resources and asks no server. A build without web requests (the browser) never checks.
    SettingsStore* settings = ServiceHub::Setting();
    // The mode has to be settled before the branch below, which decides between a plain
    // initialisation and the online check.
    if (!WebRequestService::Available()) {
        if (resource->Mode() == ResourceMode::Updatable) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Info("no web requests in this build: playing the packaged resources");
            resource->SetResourceMode(ResourceMode::Package);
        }
    } else if (resource->Mode() != ResourceMode::Updatable && settings &&
               !settings->GetString(Const::HotfixUrlSetting, "").empty()) {
        resource->SetResourceMode(ResourceMode::Updatable);
    }
    int epoch = m_epoch;
    // Outside updatable mode initialising is the whole job: no server is asked and the view's
    // status is left alone.
    if (resource->Mode() != ResourceMode::Updatable) {
        resource->InitResources([this, epoch] {
            if (epoch == m_epoch) MarkReady();
        });
        return;
    }
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("当前为热更新模式, Web请求最新版本号...");
    std::string base = Const::HotfixUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The trailing slashes are trimmed above so that the joined address has a single slash before
    // "Android"; RequestVersion trims them the same way for its own address.
    resource->SetUpdatePrefixUri(base + "/Android");
    // The dictionary text arrives through a callback. Until then Word answers from the built-in
    // table, so the status set below has a text either way.
    ReadWords();
    if (ProgressViewComponent* view = ServiceHub::ProgressView()) {
        view->Show(false, nullptr);
        view->SetStatus(Word("Update.Checking"));
    }
    // The installed lists are read first: the server's version is compared with them.
    resource->InitResources([this, epoch] {
        if (epoch == m_epoch) RequestVersion();
    });
}

void CheckResourceProcedure::ReadWords() {
    ResourceService* resource = ServiceHub::Resource();
    if (!resource) return;
    int epoch = m_epoch;
    // A language other than simplified Chinese gets the English entries, the same choice Word
    // makes for the built-in table.
    std::string language(LanguageName(CurrentLanguageIsChinese() ? Language::ChineseSimplified : Language::English));
    resource->LoadText(
        PathUtil::GetDicPath("Localization"),
        [this, epoch, language](const std::string&, std::string text, float, const std::any&) {
            if (epoch != m_epoch) return;
            Log& log = ServiceHub::GetFramework()->GetEngine().GetLog();
            std::map<std::string, std::string> words;
            // Only the update's own words; the dictionary is read for the game later, as always.
            CustomLocalizationHelper::ParseDictionary(
                text, language,
                [&words](std::string_view k, std::string_view v) {
                    // Searching backwards from position 0 can match only at the start, which makes
                    // this a prefix test. Should a key occur twice, emplace keeps the first value.
                    if (k.rfind("Update.", 0) == 0) words.emplace(std::string(k), std::string(v));
                    return true;
                },
                log);
            // The whole map is replaced, so words from an earlier read do not linger beside the
            // new ones.
            m_words = std::move(words);
        },
        nullptr);
}

void CheckResourceProcedure::RequestVersion() {
    WebRequestService* web = ServiceHub::WebRequest();
    ResourceService* resource = ServiceHub::Resource();
    if (!web || !resource) return FallBack("no web requests in this run");
    std::string base = Const::HotfixUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    WebRequestOptions options;
    options.timeoutSeconds = resource->Settings().updateTimeoutSeconds;
    options.maxBytes = VersionInfo::kMaxBytes;  // a server whose answer never ends is cut off there
    // The cast spells out the pointer type that IsMine expects; with another type the answer would
    // go unrecognised. It comes back through the events subscribed in OnEnter.
    web->AddWebRequest(base + "/version.txt", static_cast<CheckResourceProcedure*>(this), options);
}

void CheckResourceProcedure::OnVersionText(const std::string& text) {
    FrameworkLog* log = ServiceHub::Log();
    ResourceService* resource = ServiceHub::Resource();
    std::string why;
    std::optional<VersionInfo> info = VersionInfo::Parse(text, why);
    if (!info) {
        if (log) log->Error("热更失败: 解析version.txt信息失败!");
        // The game starts with what it has instead of stopping here.
        return FallBack("version.txt: " + why);
    }
    // The signature is checked before any of these values reaches the resource service, so a
    // refused text leads to no download.
    if (!info->Verify(Const::TrustedUpdateKeys(), why)) {
        if (log) log->Error("热更失败: version.txt signature refused: {0}", why);
        return FallBack("version.txt: " + why);
    }
    if (log)
        log->Info("{0},{1},{2},{3}", info->VersionListLength, info->VersionListHashCode, info->VersionListZipLength,
                  info->VersionListZipHashCode);
    CheckVersionListResult result = resource->CheckVersionList(info->InternalResourceVersion);
    if (log) log->Info("CheckVersionList:{0}", CheckVersionListResultName(result));
    // When the installed list is already the published one its download is skipped, but the files
    // are still checked against it.
    if (result == CheckVersionListResult::Updated) return CheckResources();
    if (log) log->Info("更新资源列表文件...");
    int epoch = m_epoch;
    // Both outcomes lead on: success goes to the file check, and an error falls back to the
    // installed resources.
    resource->UpdateVersionList(
        info->VersionListLength, static_cast<uint32_t>(info->VersionListHashCode), info->VersionListZipLength,
        static_cast<uint32_t>(info->VersionListZipHashCode), info->VersionListSha256,
        [this, epoch](const std::string&, const std::string&) {
            if (epoch == m_epoch) CheckResources();
        },
        [this, epoch](const std::string& error) {
            if (epoch == m_epoch) FallBack(error);
        });
}

void CheckResourceProcedure::CheckResources() {
    int epoch = m_epoch;
    ServiceHub::Resource()->CheckResources([this, epoch](const ResourceCheckResult& r) {
        if (epoch != m_epoch) return;
        // Nothing to fetch: the "checking" status is cleared and start-up continues without a
        // fallback reason.
        if (r.updateCount <= 0) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Info("资源已是最新,无需更新.");
            if (ProgressViewComponent* view = ServiceHub::ProgressView()) view->SetStatus("");
            return MarkReady();
        }
        UpdateResources(r.updateCount, r.updateTotalZipLength);
    });
}

void CheckResourceProcedure::UpdateResources(int count, int64_t totalLength) {
    ResourceService* resource = ServiceHub::Resource();
    if (FrameworkLog* log = ServiceHub::Log())
        log->Info("需要更新资源个数:{0},资源大小:{1},下载地址:{2}", count, totalLength, resource->UpdatePrefixUri());
    // Set before the call, so that a completion arriving inside UpdateResources would have the
    // last word and leave the flag false.
    m_downloading = true;
    int epoch = m_epoch;
    resource->UpdateResources([this, epoch](const std::string&, bool success, const std::string& error) {
        if (epoch != m_epoch) return;
        // Cleared for success and failure alike, so OnUpdate stops drawing progress over the final
        // status.
        m_downloading = false;
        if (FrameworkLog* log = ServiceHub::Log()) log->Info("资源更新结果:{0}", success);
        if (!success) return FallBack(error);
        if (ProgressViewComponent* view = ServiceHub::ProgressView()) view->SetStatus(Word("Update.Installed"));
        MarkReady();
    });
}

void CheckResourceProcedure::FallBack(const std::string& reason) {
    // Once the resources count as ready, a later failure must not record a reason or replace the
    // status shown.
    if (m_initComplete) return;
    m_downloading = false;
    m_fallbackReason = reason;
    if (FrameworkLog* log = ServiceHub::Log())
        log->Warning("resource update skipped: {0}; the installed resources are used", reason);
    if (ProgressViewComponent* view = ServiceHub::ProgressView()) view->SetStatus(Word("Update.FellBack"));
    // A fallback still counts as ready; only the stored reason tells it apart from a completed
    // update.
    MarkReady();
}

void CheckResourceProcedure::MarkReady() {
    // Only the flag is set here, because callbacks have no owner with which to change the
    // procedure. OnUpdate does that on its next run.
    m_initComplete = true;
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("Initial Resource Completed!");
}

void CheckResourceProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    if (m_downloading) {
        if (ProgressViewComponent* view = ServiceHub::ProgressView()) {
            // The progress is read afresh on each update while the download runs. The service is
            // present here, since the flag is raised only by UpdateResources, which already uses
            // it.
            ResourceUpdateProgress p = ServiceHub::Resource()->UpdateProgress();
            view->ShowDownload(p.filesDone, p.filesTotal, p.bytesDone, p.bytesTotal, Word("Update.Downloading"));
        }
    }
    if (m_initComplete) owner.ChangeProcedure<PreloadProcedure>();
}

}  // namespace ww
