/*
 * Downloads a resource release into a staging folder, checks each download and puts the result
 * into use as a whole. Open restores the set recorded earlier; UpdateVersionList fetches and
 * checks a new list, CheckResources plans where its files come from, and UpdateResources fetches
 * what is missing and installs. A new release needs them in that order, because m_target and
 * m_plan carry over from one to the next. Requests go to a worker, and Poll takes its results and
 * drives the downloads. The installed set stays in use until Install has moved the staging folder
 * and written the record.
 */
#include "ResourceUpdater.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "framework/DurableFile.h"
#include "WebRequestWorker.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ReleaseSignature.h"

namespace ww {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Never 0: 2.5 seconds give 2500, and 0.0004 give 1 instead of being cut to 0.
long Ms(float seconds) {
    return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// A real folder at p (made when missing); never a link or a file.
bool EnsureFolder(const fs::path& p, std::string& error) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(p, ec);
    if (fs::is_symlink(st)) return error = p.string() + " is a link; updates are not written through links", false;
    if (fs::is_directory(st)) return true;
    if (fs::exists(st)) return error = p.string() + " is not a folder", false;
    // create_directory also returns false when the folder has appeared in the meantime; only a set
    // ec is a failure. One level is made, so the parent must exist.
    if (!fs::create_directory(p, ec) && ec) return error = "cannot make the folder " + p.string() + ": " + ec.message(), false;
    return true;
}

// The file of a checked name below root, its folders made on the way, none of them a link. The name is
// checked again (it came from a server) and the joined path must stay below root once normalised.
bool PathBelow(const fs::path& root, const std::string& name, bool makeFolders, fs::path& out, std::string& error) {
    std::string why;
    if (!ResourceVersionList::CheckName(name, why)) return error = "refused the name \"" + name + "\": " + why, false;
    // root must be normalised already, or the relative path taken from it would be wrong; the
    // constructor sees to that. With root "/data/up", "ui/a.png" gives the relative path
    // "ui/a.png"; a path outside would begin with "..".
    fs::path joined = (root / fs::path(name)).lexically_normal();
    fs::path rel = joined.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return error = "refused the name \"" + name + "\": it leaves " + root.string(), false;
    fs::path dir = root;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        // The last part is the file itself; only the folders before it are made or checked in this
        // loop.
        if (std::next(it) == rel.end()) break;
        dir /= *it;
        if (makeFolders) {
            if (!EnsureFolder(dir, error)) return false;
        } else if (IsLink(dir)) {
            return error = dir.string() + " is a link; updates are not read through links", false;
        }
    }
    if (IsLink(joined)) return error = joined.string() + " is a link; updates are not written through links", false;
    out = joined;
    return true;
}

// Length, CRC-32 and SHA-256 of a regular file (not a link); false when it is not one or cannot be read.
bool FileDigest(const fs::path& p, int64_t& length, uint32_t& crc, std::string& sha256) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    uLong c = crc32(0L, Z_NULL, 0);
    ReleaseSignature::Sha256 sha;
    length = 0;
    std::vector<char> buf(1 << 16);
    // The last read usually comes up short and sets the stream's fail state, yet gcount still
    // counts its bytes, so they are added before the loop ends.
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        std::streamsize n = in.gcount();
        if (n <= 0) break;
        c = crc32(c, reinterpret_cast<const Bytef*>(buf.data()), static_cast<uInt>(n));
        sha.Add(buf.data(), static_cast<size_t>(n));
        length += n;
    }
    crc = static_cast<uint32_t>(c);
    sha256 = sha.Hex();
    return !in.bad();
}

// The same file: length and CRC-32, and SHA-256 where both lists have it.
bool Same(const ResourceVersion& a, const ResourceVersion* b) {
    return b && a.length == b->length && a.hashCode == b->hashCode &&
           (a.sha256.empty() || b->sha256.empty() || a.sha256 == b->sha256);
}

std::string Join(const std::string& prefix, const std::string& name) {
    std::string p = prefix;
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p + "/" + ResourceVersionList::UrlPath(name);
}

std::string ReadSmallFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

ResourceUpdater::ResourceUpdater(Engine& engine, const ResourceService::Config& config, Defer defer)
    : m_engine(engine), m_config(config), m_defer(std::move(defer)) {
    // Without a read-write path m_root stays empty; Open then keeps to the packed resources and
    // updates are refused.
    if (!m_config.readWritePath.empty()) {
        m_root = fs::path(m_config.readWritePath).lexically_normal();
        m_staging = m_root / kStagingFolderName;
    }
}

ResourceUpdater::~ResourceUpdater() {
    Shutdown();
}

long ResourceUpdater::Frame() const {
    return m_engine.GetTime().FrameCount();
}

WebRequestWorker& ResourceUpdater::Worker() {
    if (!m_worker) m_worker = std::make_unique<WebRequestWorker>();
    return *m_worker;
}

// Folder, list and the engine's overlay change together, so file lookups and the list in use
// agree. An empty folder means the packed resources.
void ResourceUpdater::SetLive(const fs::path& folder, ResourceVersionList list) {
    m_liveFolder = folder.empty() ? std::string() : folder.string();
    m_liveList = std::move(list);
    m_engine.SetAssetOverlay(m_liveFolder);
}

void ResourceUpdater::DropLiveSet(const std::string& why) {
    m_engine.GetLog().Warning("installed resource update set aside: " + why);
    std::error_code ec;
    // Only the record goes here; the folder it named is removed by the sweep at the end of Open.
    fs::remove(m_root / kPointerFileName, ec);
    SyncFolder(m_root);
    SetLive({}, {});
}

void ResourceUpdater::Open(const ResourceVersionList& packaged) {
    // Kept by address, so the caller's list must stay in place as long as this object uses it.
    m_packaged = &packaged;
    // Ties an installed set to its package, since a set leaves out the files that equal the packed
    // ones and is incomplete with another package.
    m_packageListHash = packaged.ComputeDigest().hashCode;
    SetLive({}, {});
    if (m_root.empty()) return;
    std::error_code ec;
    fs::file_status rootStatus = fs::symlink_status(m_root, ec);
    if (!fs::exists(rootStatus)) return;
    if (!fs::is_directory(rootStatus)) {
        m_engine.GetLog().Error("resource updates: " + m_root.string() + " is not a folder; the packed resources are used");
        return;
    }
    fs::path pointer = m_root / kPointerFileName;
    std::string setName;
    if (fs::exists(fs::symlink_status(pointer, ec))) {
        // The false turns parse errors into a value that is no object, so a damaged record ends in
        // DropLiveSet instead of an exception.
        json doc = json::parse(ReadSmallFile(pointer), nullptr, false);
        auto set = doc.is_object() ? doc.find("Set") : doc.end();
        auto hash = doc.is_object() ? doc.find("PackageListHash") : doc.end();
        std::string name = set != doc.end() && set->is_string() ? set->get<std::string>() : "";
        // "set-12" passes; "set-" and "set-1/.." do not. The name becomes a path below the root,
        // and Install reads the number after the dash.
        bool nameOk = name.size() > 4 && name.compare(0, 4, "set-") == 0 &&
                      std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
        fs::path folder = m_root / name;
        ResourceVersionList list;
        std::string error;
        // The order of the tests matters: hash is read as a number only after this one, and the
        // list is loaded only from a folder that is no link.
        if (IsLink(pointer) || !nameOk || hash == doc.end() || !hash->is_number_unsigned()) {
            DropLiveSet(pointer.string() + " is not a record of an installed set");
        } else if (hash->get<uint64_t>() != m_packageListHash) {
            DropLiveSet("it was made for another package of the game (the game was installed anew)");
        } else if (IsLink(folder) || !fs::is_directory(fs::symlink_status(folder, ec))) {
            DropLiveSet(folder.string() + " is missing or not a folder");
        } else if (!list.FromJson(ReadSmallFile(folder / ResourceVersionList::kFileName),
                                  (folder / ResourceVersionList::kFileName).string(), error)) {
            DropLiveSet(error);
        } else {
            setName = name;
            SetLive(folder, std::move(list));
        }
    }
    // Leftovers: sets of earlier installs, a set renamed but never recorded, temporary files.
    for (const auto& entry : fs::directory_iterator(m_root, ec)) {
        std::string name = entry.path().filename().string();
        // Staging is kept because it may hold files an interrupted update already checked. After
        // DropLiveSet setName is empty, so the rejected folder goes too.
        if (name == kPointerFileName || name == kStagingFolderName || (!setName.empty() && name == setName)) continue;
        std::error_code rm;
        fs::remove_all(entry.path(), rm);  // a link is removed itself, never followed
        if (rm) m_engine.GetLog().Warning("resource updates: cannot remove " + entry.path().string() + ": " + rm.message());
    }
}

// The list being worked towards: a downloaded one not installed yet, else the installed one, else
// the packed one.
const ResourceVersionList& ResourceUpdater::Target() const {
    if (m_target) return *m_target;
    if (!m_liveFolder.empty()) return m_liveList;
    return *m_packaged;
}

void ResourceUpdater::UpdateVersionList(const std::string& prefix, int64_t length, uint32_t hashCode,
                                        int64_t zipLength, uint32_t zipHashCode, const std::string& sha256,
                                        ResourceService::VersionListSuccess onSuccess,
                                        ResourceService::UpdateFailure onFailure) {
    std::string uri = Join(prefix, ResourceVersionList::ServerListName(zipHashCode));
    // onFailure is copied in here because it is moved into the job later. The answer is deferred
    // so that it does not come inside the caller's own call.
    auto refuse = [this, onFailure](std::string why) {
        m_engine.GetLog().Error("resource version list not updated: " + why);
        m_defer([onFailure, why] {
            if (onFailure) onFailure(why);
        });
    };
    if (Busy()) return refuse("an update is already running");
    if (prefix.empty()) return refuse("no update address is set");
    if (m_root.empty()) return refuse("no read-write folder to keep updates in");
    // The announced length sizes the unpacking buffer in FinishList and the compressed one caps
    // the transfer, so both are bounded before use.
    if (length <= 0 || length > kMaxListBytes || zipLength <= 0 || zipLength > kMaxListBytes)
        return refuse("the server gives the list's length as " + std::to_string(length) + " (" +
                      std::to_string(zipLength) + " compressed); from 1 to " + std::to_string(kMaxListBytes) +
                      " bytes are accepted");
    std::vector<unsigned char> shaBytes;
    if (!ReleaseSignature::FromHex(sha256, ReleaseSignature::kSha256Bytes, shaBytes))
        return refuse("the release gives no SHA-256 of the list (\"" + sha256 + "\"); an unsigned list is not read");
    int local = !m_liveFolder.empty() ? m_liveList.internalResourceVersion
                : m_packaged          ? m_packaged->internalResourceVersion
                                      : 0;
    // With version 7 in use an announced 6 is refused and 7 is let through; with no announced
    // version the check is skipped.
    if (m_expectedVersion && *m_expectedVersion < local)
        return refuse("the server offers version " + std::to_string(*m_expectedVersion) + ", older than the " +
                      std::to_string(local) + " in use; an older release is not installed again");
    ListJob job;
    job.serialId = ++m_nextSerial;
    job.uri = uri;
    job.length = length;
    job.hashCode = hashCode;
    // Rebuilt from the bytes so that it is lower case: "AB" from the server becomes "ab" before
    // the text comparison in FinishList.
    job.sha256 = ReleaseSignature::ToHex(shaBytes.data(), shaBytes.size());
    job.frame = Frame();
    job.onSuccess = std::move(onSuccess);
    job.onFailure = std::move(onFailure);
    WebJob web;
    web.serialId = job.serialId;
    web.uri = uri;
    web.timeoutMs = Ms(m_config.updateTimeoutSeconds);
    web.maxBytes = zipLength;
    m_listJob = std::move(job);
    m_listExpectedZip = {zipLength, zipHashCode};
    Worker().Add(std::move(web));
}

void ResourceUpdater::FinishList(WebResult& r) {
    // Moved out first, so this job is no longer pending when one of its callbacks runs.
    ListJob job = std::move(*m_listJob);
    m_listJob.reset();
    auto [zipLength, zipHash] = m_listExpectedZip;
    std::string why;
    ResourceVersionList list;
    std::string text;
    if (!r.ok) {
        why = r.error;
    } else if (r.length != zipLength) {
        why = "got " + std::to_string(r.length) + " bytes, the server announced " + std::to_string(zipLength);
    } else if (r.crc32 != zipHash) {
        why = "the bytes do not have the announced hash";
    } else {
        // The buffer has exactly the announced size. More data makes uncompress return
        // Z_BUF_ERROR, less leaves size smaller than the buffer; both are refused, so the text
        // cannot outgrow the limit checked in UpdateVersionList.
        text.resize(static_cast<size_t>(job.length));
        uLongf size = static_cast<uLongf>(text.size());
        int z = uncompress(reinterpret_cast<Bytef*>(text.data()), &size, r.bytes.data(), static_cast<uLong>(r.bytes.size()));
        if (z != Z_OK || size != text.size()) {
            why = z == Z_BUF_ERROR ? "it unpacks to more than the announced " + std::to_string(job.length) + " bytes"
                  : z == Z_OK      ? "it unpacks to " + std::to_string(size) + " bytes, not the announced " +
                                    std::to_string(job.length)
                                   : "it does not unpack (not zlib data)";
        } else if (ResourceVersionList::Crc32(text.data(), text.size()) != job.hashCode) {
            why = "the unpacked list does not have the announced hash";
        } else if (ReleaseSignature::Sha256Hex(text) != job.sha256) {
            why = "the unpacked list is not the signed one (its SHA-256 differs)";
        } else if (!list.FromJson(text, job.uri, why)) {
            // why names the place
        } else if (auto unsigned_ = std::find_if(list.resources.begin(), list.resources.end(),
                                                 [](const ResourceVersion& v) { return v.sha256.empty(); });
                   unsigned_ != list.resources.end()) {
            why = "\"" + unsigned_->name + "\" has no \"Sha256\"; every file of a release must have one";
        } else if (m_expectedVersion && list.internalResourceVersion != *m_expectedVersion) {
            why = "the list is of version " + std::to_string(list.internalResourceVersion) + ", the server announced " +
                  std::to_string(*m_expectedVersion);
        }
    }
    fs::path kept = m_staging / ResourceVersionList::kFileName;
    // Each step runs only if the one before it worked, and a failure leaves its reason in why. The
    // list is stored in staging, the folder that later becomes the installed set.
    if (why.empty() && EnsureFolder(m_root, why) && EnsureFolder(m_staging, why)) ReplaceFileDurably(kept, text, why);
    if (!why.empty()) {
        // FromJson was given the address as the place name, so its text may start with it already;
        // it is not put in front twice.
        std::string error = why.rfind(job.uri, 0) == 0 ? why : job.uri + ": " + why;
        m_engine.GetLog().Error("resource version list not updated: " + error);
        if (job.onFailure) job.onFailure(error);
        return;
    }
    // Set only after all checks and the write; a failed update leaves an earlier target as it was.
    m_target = std::move(list);
    if (job.onSuccess) job.onSuccess(kept.string(), job.uri);
}

void ResourceUpdater::Plan() {
    const ResourceVersionList& target = Target();
    m_plan.clear();
    std::set<std::string> needed;
    for (const ResourceVersion& r : target.resources) {
        // Download, unless one of the three places below has the file. Comparing lists comes
        // first, since the staged case has to read the whole file.
        Need n{r, Source::Download};
        int64_t length = 0;
        uint32_t crc = 0;
        std::string sha;
        fs::path staged;
        std::string ignored;
        if (Same(r, m_packaged->Find(r.name))) {
            n.source = Source::Package;
        } else if (!m_liveFolder.empty() && Same(r, m_liveList.Find(r.name))) {
            n.source = Source::Live;
        } else if (!m_staging.empty() && PathBelow(m_staging, r.name, false, staged, ignored) &&
                   FileDigest(staged, length, crc, sha) && length == r.length && crc == r.hashCode &&
                   (r.sha256.empty() || sha == r.sha256)) {
            n.source = Source::Staged;  // verified by an earlier, interrupted update
        }
        if (n.source != Source::Package) needed.insert(r.name);
        m_plan.push_back(std::move(n));
    }
    // Counts installed files the new set will not hold, whether dropped or equal to the packed
    // ones again. If a, b and c are installed, a stays, b now matches the package and c is gone
    // from the list, the count is 2.
    m_removedCount = 0;
    if (!m_liveFolder.empty())
        for (const ResourceVersion& r : m_liveList.resources) m_removedCount += needed.count(r.name) == 0;
}

void ResourceUpdater::CheckResources(ResourceService::CheckResourcesDone done) {
    Plan();
    ResourceCheckResult result;
    result.removedCount = m_removedCount;
    for (const Need& n : m_plan) {
        if (n.source != Source::Download) continue;
        ++result.updateCount;
        result.updateTotalLength += n.resource.length;
    }
    // Files are transferred as they are, so both totals agree.
    result.updateTotalZipLength = result.updateTotalLength;
    if (result.updateCount == 0 && m_target) {
        // Nothing to fetch, but the list is new (files dropped, or back to packed ones): install it now,
        // so the next start does not ask again.
        bool differs = m_liveFolder.empty() ? m_target->ToJson() != m_packaged->ToJson()
                                            : m_target->ToJson() != m_liveList.ToJson();
        std::string error;
        // A failure is only logged: m_target stays, so a later UpdateResources can try the
        // installation again.
        if (differs && !(PrepareStaging(error) && Install(error)))
            m_engine.GetLog().Error("resource update not installed: " + error);
        if (!differs) m_target.reset();
    }
    m_defer([done, result] {
        if (done) done(result);
    });
}

// Works from m_plan, so Plan must have run for the current target.
bool ResourceUpdater::PrepareStaging(std::string& error) {
    if (m_root.empty()) return error = "no read-write folder to keep updates in", false;
    if (!EnsureFolder(m_root, error) || !EnsureFolder(m_staging, error)) return false;
    std::set<std::string> keep = {ResourceVersionList::kFileName};
    for (const Need& n : m_plan)
        if (n.source == Source::Staged || n.source == Source::Download) keep.insert(n.resource.name);
    // Whatever else is in staging (downloads of another list, parts of files, links) goes; files that the
    // installed set already has are linked (or copied) in, so the staging folder becomes a whole set.
    std::error_code ec;
    // Collected first and deleted afterwards, so the walk is not disturbed by its own deletions.
    std::vector<fs::path> stray;
    for (auto it = fs::recursive_directory_iterator(m_staging, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::file_status st = it->symlink_status(ec);
        if (fs::is_directory(st)) continue;
        std::string rel = it->path().lexically_relative(m_staging).generic_string();
        // A staged copy of a file planned as Live goes as well, because it is linked in anew
        // below.
        if (fs::is_symlink(st) || !fs::is_regular_file(st) || keep.count(rel) == 0) stray.push_back(it->path());
    }
    if (ec) return error = "cannot read " + m_staging.string() + ": " + ec.message(), false;
    for (const fs::path& p : stray) fs::remove(p, ec);
    for (const Need& n : m_plan) {
        if (n.source != Source::Live) continue;
        fs::path from, to;
        if (!PathBelow(fs::path(m_liveFolder), n.resource.name, false, from, error) ||
            !PathBelow(m_staging, n.resource.name, true, to, error))
            return false;
        fs::remove(to, ec);
        // Linking fails if the name is taken, hence the remove before it. A link needs no second
        // copy of the data, and the file survives when Install deletes the old set. Where linking
        // fails, copy_file takes over and replaces ec with its own result.
        fs::create_hard_link(from, to, ec);
        if (ec && !fs::copy_file(from, to, ec))
            return error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), false;
    }
    return true;
}

// Needs m_target, the m_plan made for it and a staging folder from PrepareStaging. True means the
// new set is recorded and in use.
bool ResourceUpdater::Install(std::string& error) {
    const ResourceVersionList& target = *m_target;
    std::error_code ec;
    // Every needed file must be in staging now, as listed.
    for (const Need& n : m_plan) {
        if (n.source == Source::Package) continue;
        fs::path p;
        if (!PathBelow(m_staging, n.resource.name, false, p, error)) return false;
        // Length only: the contents were checked by FinishDownload or Plan, or come from the
        // installed set.
        if (!fs::is_regular_file(fs::symlink_status(p, ec)) || static_cast<int64_t>(fs::file_size(p, ec)) != n.resource.length)
            return error = p.string() + " is missing or has the wrong length", false;
    }
    if (!ReplaceFileDurably(m_staging / ResourceVersionList::kFileName, target.ToJson(), error)) return false;
    for (auto it = fs::recursive_directory_iterator(m_staging, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec)) SyncFolder(it->path());
    SyncFolder(m_staging);
    // The next free set name; then the staging folder becomes that set and the record points at it.
    int number = 1;
    // From "set-7" the 7 is read after four characters and the search starts at 8; if "set-8"
    // exists, 9 is tried.
    if (!m_liveFolder.empty()) number = std::atoi(fs::path(m_liveFolder).filename().string().c_str() + 4) + 1;
    fs::path set;
    do set = m_root / ("set-" + std::to_string(number++));
    while (fs::exists(fs::symlink_status(set, ec)));
    fs::rename(m_staging, set, ec);
    if (ec) return error = "cannot move " + m_staging.string() + " to " + set.string() + ": " + ec.message(), false;
    SyncFolder(m_root);
    // The record comes after the move: stopping between the two leaves the old record valid, and
    // the next Open removes the unrecorded folder.
    json record = {{"Format", 1}, {"Set", set.filename().string()}, {"PackageListHash", m_packageListHash}};
    if (!ReplaceFileDurably(m_root / kPointerFileName, record.dump(1) + "\n", error)) {
        fs::rename(set, m_staging, ec);  // keep the verified files for the next try
        return false;
    }
    // Remembered before SetLive overwrites it; the old folder is deleted only once the overlay
    // points to the new one.
    fs::path old = m_liveFolder;
    SetLive(set, std::move(*m_target));
    // target refers to the list moved from and dropped here, so it must not be used from this
    // point on; the log line reads m_liveList.
    m_target.reset();
    if (!old.empty()) fs::remove_all(old, ec);
    m_engine.GetLog().Info("resource update installed: version " + std::to_string(m_liveList.internalResourceVersion) +
                           " in " + set.string());
    return true;
}

void ResourceUpdater::UpdateResources(const std::string& prefix, ResourceService::UpdateResourcesDone done) {
    auto refuse = [this, done](std::string why) {
        m_engine.GetLog().Error("resources not updated: " + why);
        m_defer([done, why] {
            if (done) done("", false, why);
        });
    };
    if (Busy()) return refuse("an update is already running");
    if (prefix.empty()) return refuse("no update address is set");
    // With a target waiting, the plan CheckResources made for it is used, so that call has to come
    // first.
    if (!m_target) {
        // Nothing new to install: check what the local list still lacks.
        Plan();
    }
    std::string error;
    if (!PrepareStaging(error)) return refuse(error);
    m_queue.clear();
    m_running.clear();
    m_queued = 0;
    m_filesDone = 0;
    m_bytesDone = 0;
    m_bytesTotal = 0;
    m_error.clear();
    for (const Need& n : m_plan) {
        if (n.source != Source::Download) continue;
        Download d;
        d.resource = n.resource;
        if (!PathBelow(m_staging, n.resource.name, true, d.final, error)) return refuse(error);
        // The bytes arrive under another name; FinishDownload gives the file its final name after
        // checking it.
        d.partial = d.final.string() + ResourceVersionList::kPartialSuffix;
        m_queue.push_back(std::move(d));
        m_bytesTotal += n.resource.length;
    }
    m_filesTotal = static_cast<int>(m_queue.size());
    m_prefix = prefix;
    m_done = std::move(done);
    m_downloading = true;
    m_downloadFrame = Frame();
    StartDownloads();
}

void ResourceUpdater::StartDownloads() {
    // A setting of 0 or less still allows one transfer, or the queue would never move.
    int limit = std::max(1, m_config.concurrentDownloads);
    // m_queued is the index of the next entry. Started entries stay in the queue, and Poll
    // compares the index with its size to see whether all were started.
    while (m_error.empty() && m_queued < m_queue.size() && static_cast<int>(m_running.size()) < limit) {
        Download d = m_queue[m_queued++];
        d.serialId = ++m_nextSerial;
        // Shared with the worker's job, so Progress can read how far a running transfer is.
        d.received = std::make_shared<std::atomic<int64_t>>(0);
        WebJob web;
        web.serialId = d.serialId;
        web.uri = Join(m_prefix, ResourceVersionList::ServerFileName(d.resource));
        web.filePath = d.partial.string();
        web.maxBytes = d.resource.length;
        web.timeoutMs = Ms(m_config.downloadTimeoutSeconds);
        web.stallTimeoutMs = Ms(m_config.updateTimeoutSeconds);
        web.received = d.received;
        m_running.push_back(std::move(d));
        Worker().Add(std::move(web));
    }
}

void ResourceUpdater::FinishDownload(WebResult& r) {
    auto it = std::find_if(m_running.begin(), m_running.end(), [&](const Download& d) { return d.serialId == r.serialId; });
    // Fail empties m_running, so late results of dropped transfers end here.
    if (it == m_running.end()) return;
    Download d = std::move(*it);
    m_running.erase(it);
    std::string uri = Join(m_prefix, ResourceVersionList::ServerFileName(d.resource));
    std::string why;
    if (!r.ok) {
        why = r.error;
    } else if (r.length != d.resource.length) {
        why = (r.length < d.resource.length ? "cut short: got " : "wrong length: got ") + std::to_string(r.length) +
              " bytes, the list says " + std::to_string(d.resource.length);
    } else if (r.crc32 != d.resource.hashCode) {
        why = "wrong hash: the bytes are not the listed file";
    } else if (d.resource.sha256.empty()) {
        why = "the list gives no SHA-256 of it; only signed files are installed";
    } else if (r.sha256 != d.resource.sha256) {
        why = "wrong SHA-256: the bytes are not the signed file";
    }
    std::error_code ec;
    if (why.empty()) {
        // From here on the file counts as whole: a later Plan can find it in staging, and it need
        // not be fetched again.
        fs::rename(d.partial, d.final, ec);
        if (ec) why = "cannot keep " + d.final.string() + ": " + ec.message();
    }
    if (!why.empty()) {
        fs::remove(d.partial, ec);
        Fail(d.resource.name + " (" + uri + "): " + why);
        return;
    }
    ++m_filesDone;
    // Counted in full now that the transfer has left m_running, whose partial counts Progress adds
    // separately.
    m_bytesDone += d.resource.length;
}

void ResourceUpdater::Fail(const std::string& error) {
    m_engine.GetLog().Error("resource download failed: " + error);
    // The first error is the one handed to the caller; it also stops StartDownloads from starting
    // more.
    if (!m_error.empty()) return;
    m_error = error;
    // The rest is not started; transfers still running are dropped (their parts go with the next try).
    for (Download& d : m_running) {
        Worker().Cancel(d.serialId);
        std::error_code ec;
        fs::remove(d.partial, ec);
    }
    m_running.clear();
}

void ResourceUpdater::EndDownloads() {
    m_downloading = false;
    bool ok = m_error.empty();
    std::string error = m_error;
    if (ok && m_target) {
        if (!Install(error)) {
            ok = false;
            m_engine.GetLog().Error("resource update not installed: " + error);
        }
    }
    // Taken out before the call, so the callback can start another update and set its own m_done
    // without losing it.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done) done("", ok, error);
}

void ResourceUpdater::Poll() {
    if (!m_worker) return;
    for (WebResult& r : m_worker->TakeResults()) m_ready.push_back(std::move(r));
    long frame = Frame();
    std::vector<WebResult> batch;
    // The loop runs over a local batch, so a result held back can go into m_ready again, and a
    // callback may call Shutdown, which clears it.
    batch.swap(m_ready);
    for (WebResult& r : batch) {
        if (m_listJob && r.serialId == m_listJob->serialId) {
            if (m_listJob->frame >= frame) {
                m_ready.push_back(std::move(r));  // never answered within the frame of the request
                continue;
            }
            FinishList(r);
        } else if (m_downloading) {
            FinishDownload(r);
        }
    }
    if (m_downloading) {
        StartDownloads();
        // Finished when nothing runs and either all were started or an error stopped the rest:
        // when file 2 of 5 fails, files not yet started are left out.
        bool finished = m_running.empty() && (m_queued >= m_queue.size() || !m_error.empty());
        if (finished && frame > m_downloadFrame) EndDownloads();
    }
}

ResourceUpdateProgress ResourceUpdater::Progress() const {
    ResourceUpdateProgress p;
    p.active = m_downloading;
    p.filesDone = m_filesDone;
    p.filesTotal = m_filesTotal;
    p.bytesTotal = m_bytesTotal;
    p.bytesDone = m_bytesDone;
    // Capped, so a count above the listed length cannot push the sum past bytesTotal.
    for (const Download& d : m_running) p.bytesDone += std::min<int64_t>(d.received->load(), d.resource.length);
    return p;
}

void ResourceUpdater::Shutdown() {
    m_worker.reset();  // joins its thread; transfers still running are dropped
    m_listJob.reset();
    m_ready.clear();
    m_running.clear();
    m_queue.clear();
    m_downloading = false;
    // Dropped without being called. The target list and the installed set stay as they are.
    m_done = nullptr;
}

}  // namespace ww
