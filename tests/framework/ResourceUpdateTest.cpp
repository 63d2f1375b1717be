// Resource updates against a real HTTP server on 127.0.0.1 serving a release made by the release code,
// with faults put into its answers: what is installed, what is refused, and that a failure leaves the
// installed set (or the package) in use and nothing outside the data folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "TestSupport.h"
#include "engine/Log.h"
#include "framework/ResourceRelease.h"
#include "framework/ResourceService.h"
#include "framework/ReleaseSignature.h"
#include "support/LoopbackServer.h"
#include "support/ReleaseKey.h"

namespace ww {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// What the server does to an answer whose path contains `match`.
struct Fault {
    // Looked for anywhere in the request path: ".json.z" picks the version list, "SubLevelTable"
    // one downloaded file.
    std::string match;
    // The first four send a changed body with a normal status, Slow delays an unchanged body, and
    // Missing answers 404. OtherBytes keeps the length, so a length check passes it and a hash
    // must catch it.
    enum Kind { CutShort, ExtraBytes, OtherBytes, SameCrcOtherBytes, Slow, Missing } kind;
};

// Other bytes of the same length and CRC-32: the last four bytes are changed so that the CRC comes out
// the same (CRC-32 is linear over XOR, so flipping a set of those 32 bits can reach any value). What a
// CRC alone cannot tell from the real file.
std::string SameCrcOtherBytes(std::string bytes) {
    // Needs at least five bytes. The change to bytes[0] has to lie outside the last four, or the
    // repair further down would simply undo it.
    uint32_t want = ResourceVersionList::Crc32(bytes.data(), bytes.size());
    bytes[0] = static_cast<char>(bytes[0] ^ 0x20);
    size_t n = bytes.size();
    auto crc = [&] { return ResourceVersionList::Crc32(bytes.data(), bytes.size()); };
    uint32_t base = crc();
    // Column i: how flipping bit i of the last four bytes changes the CRC.
    std::vector<uint32_t> cols(32);
    // Bit i lives in byte n - 4 + i / 8 under mask 1 << (i % 8): bit 13 is in byte n - 3 under
    // mask 32. Each flip is measured and then undone, so that all columns are taken against the
    // same base.
    for (int i = 0; i < 32; ++i) {
        bytes[n - 4 + i / 8] = static_cast<char>(bytes[n - 4 + i / 8] ^ (1 << (i % 8)));
        cols[i] = crc() ^ base;
        bytes[n - 4 + i / 8] = static_cast<char>(bytes[n - 4 + i / 8] ^ (1 << (i % 8)));
    }
    // Gauss-Jordan elimination over GF(2): which flips make base into want.
    std::vector<uint64_t> sys(32);      // low 32 bits: a combination of columns; high: the change it makes
    // Row i starts as column i in the high half and bit i alone in the low half. Row operations
    // XOR both halves together, so the low half keeps recording which flips produce the change in
    // the high half.
    for (int i = 0; i < 32; ++i) sys[i] = (uint64_t{cols[i]} << 32) | (uint64_t{1} << i);
    std::vector<int> pivotOf(32, -1);
    // bit walks over the CRC bits, while row counts the pivots placed so far. Rows above row
    // already serve an earlier bit, so the search for a pivot starts at row.
    for (int bit = 0, row = 0; bit < 32; ++bit) {
        int pivot = -1;
        for (int r = row; r < 32 && pivot < 0; ++r)
            if (sys[r] >> (32 + bit) & 1) pivot = r;
        if (pivot < 0) continue;
        std::swap(sys[row], sys[pivot]);
        // Clears this bit from the rows above the pivot as well as below it. Once all bits are
        // done, the high half of a pivot row has a single bit set, and its low half lists the
        // flips that change just that CRC bit.
        for (int r = 0; r < 32; ++r)
            if (r != row && (sys[r] >> (32 + bit) & 1)) sys[r] ^= sys[row];
        pivotOf[bit] = row++;
    }
    uint32_t target = base ^ want, chosen = 0;
    // Combines one row for each CRC bit that differs. For a target of binary 101 the rows of bits
    // 0 and 2 are XORed, and a flip found in both cancels out. The cast drops the high half and
    // leaves the flips.
    for (int bit = 0; bit < 32; ++bit)
        if ((target >> bit & 1) && pivotOf[bit] >= 0) chosen ^= static_cast<uint32_t>(sys[pivotOf[bit]]);
    for (int i = 0; i < 32; ++i)
        if (chosen >> i & 1) bytes[n - 4 + i / 8] = static_cast<char>(bytes[n - 4 + i / 8] ^ (1 << (i % 8)));
    return bytes;
}

class ResourceUpdateTest : public test::FrameworkTest {
protected:
    // The order matters: the list is scanned from the files on disk, so it is written after them,
    // and Remake comes last because it builds the client from the config filled in here. The
    // result is a packed version 1 with no update installed.
    ResourceUpdateTest() {
        WriteAsset("DataTable/SubLevelTable.txt", "1\tLevel_1\t25\n2\tLevel_2\t30\n");
        WriteAsset("Config/GameConfig.txt", "coins\t200\n");
        WriteAsset("Prefabs/Entity/Levels/Level_1.prefab", "Level_1\n");
        WritePackageList(1);
        config.resources.readWritePath = store.string();
        config.resources.mode = ResourceMode::Updatable;
        // Half a second lets the Slow cases run into the time-out and still end within the 2500 ms
        // that the fault test allows for each case.
        config.resources.updateTimeoutSeconds = 0.5f;
        Remake();
    }
    ~ResourceUpdateTest() override { fw.reset(); }  // the client goes before the server

    // Plays a restart of the game. The sink and the update address are set after the base has done
    // its part, so they belong to the engine and service then in use. problems is not cleared
    // here; a test that looks for new messages clears it first.
    void Remake() {
        FrameworkTest::Remake();
        engine->GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) problems.emplace_back(text);
        });
        res().SetUpdatePrefixUri(server.Url("/") + ResourceRelease::kUpdateFolder);
    }
    ResourceService& res() { return fw->GetResource(); }

    // Has to be called again after a packed file changes, as the list holds each file's length and
    // hash. Keeping the version number while the files differ is allowed, and one test relies on
    // it.
    void WritePackageList(int version) {
        std::string error;
        WriteAsset(ResourceVersionList::kFileName, ResourceVersionList::Scan(assets.Str(), version, error).ToJson());
    }

    // The next release: the package with `changes` (name -> new bytes), published as `version`.
    ReleaseSummary Publish(int version, const std::map<std::string, std::string>& changes) {
        // Builds the release in a folder of its own, so the package under test stays as it is. The
        // changes are written after the copy and so replace packed files of the same name.
        test::TempDir next;
        for (const auto& e : fs::recursive_directory_iterator(assets.Path()))
            if (e.is_regular_file()) next.Write(fs::relative(e.path(), assets.Path()).string(), ReadFile(e.path()));
        for (const auto& [name, bytes] : changes) next.Write(name, bytes);
        ReleaseSummary summary;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(ResourceRelease::Publish(next.Str(), release.Str(), version, test::ReleaseKey::Get().secretHex,
                                             summary, error))
            << error;
        return summary;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // updated turns true only when a download run succeeds. An update that finds nothing to fetch
    // ends with finished true, updated false and an empty error, so tests of that case look at
    // listOk and check.updateCount.
    struct Outcome {
        bool listOk = false, checked = false, finished = false, updated = false;
        ResourceCheckResult check;
        std::string error;
        std::vector<ResourceUpdateProgress> progress;
    };
    // The game's order of steps, as the start-up procedure runs them, until the end or a failure.
    Outcome Update(int version, const ResourceVersionList::Digest& d) {
        Outcome out;
        bool ready = false;
        // The version check compares with the list that InitResources loads, so frames are pumped
        // until that is done.
        res().InitResources([&] { ready = true; });
        Pump([&] { return ready; });
        // Shared by both routes: run at once when the version in use is the one asked for, or from
        // the success callback after a new list has arrived.
        auto check = [&] {
            res().CheckResources([&](const ResourceCheckResult& r) {
                out.checked = true;
                out.check = r;
                if (r.updateCount <= 0) {
                    out.finished = true;
                    return;
                }
                res().UpdateResources([&](const std::string&, bool ok, const std::string& error) {
                    out.finished = true;
                    out.updated = ok;
                    out.error = error;
                });
            });
        };
        if (res().CheckVersionList(version) == CheckVersionListResult::Updated) {
            out.listOk = true;
            check();
        } else {
            // Hands over the five numbers that version.txt would announce. The downloaded list is
            // held against them, so a test can spoil either the bytes served or the numbers
            // expected.
            res().UpdateVersionList(
                d.length, d.hashCode, d.zipLength, d.zipHashCode, d.sha256,
                [&](const std::string&, const std::string&) {
                    out.listOk = true;
                    check();
                },
                [&](const std::string& error) {
                    out.finished = true;
                    out.error = error;
                });
        }
        // Takes at most one progress sample each time the condition is asked, before looking at
        // finished. If the frames run out first, finished stays false and the caller's ASSERT
        // reports it.
        Pump([&] {
            if (res().UpdateProgress().active) out.progress.push_back(res().UpdateProgress());
            return out.finished;
        });
        return out;
    }
    // The client moves on by frames but the server answers in real time. Sleeping 2 ms at each
    // check keeps the frames from being used up before an answer can arrive.
    bool Pump(const std::function<bool()>& done) {
        return FramesUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return done();
            },
            3000);
    }

    // The installed update is not in use; the packed files are.
    void ExpectPackageInUse() {
        // Three views that must agree: no installed folder, the version that WritePackageList(1)
        // gave the package, and a path that leads into the assets folder.
        EXPECT_EQ(res().LiveFolder(), "");
        EXPECT_EQ(res().InternalResourceVersion(), 1);
        EXPECT_EQ(res().ResolvePath("DataTable/SubLevelTable.txt"), (assets.Path() / "DataTable/SubLevelTable.txt").string());
    }
    // Returns a copy made under the lock, because the server's threads append to the list while
    // the test thread reads it.
    std::vector<std::string> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void SetFaults(std::vector<Fault> faults) {
        std::lock_guard lock(m_mutex);
        m_faults = std::move(faults);
    }

    fs::path store = data.Path() / "Resources";
    test::TempDir release;
    std::vector<std::string> problems;
    test::LoopbackServer server{[this](httplib::Server& s) {
        s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    }};

private:
    // Runs on a server thread. The request is noted before the file is looked up, so requests
    // answered with 404 count too. The faults are copied and the lock let go at once, so a held
    // answer does not block Requests() or SetFaults().
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::vector<Fault> faults;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(req.path);
            faults = m_faults;
        }
        // substr(1) drops the leading slash. Joined to an absolute path, fs::path would discard
        // the release folder and look from the root.
        fs::path file = release.Path() / req.path.substr(1);
        std::string body = ReadFile(file);
        if (!fs::is_regular_file(file)) {
            res.status = 404;
            return;
        }
        for (const Fault& f : faults) {
            if (req.path.find(f.match) == std::string::npos) continue;
            switch (f.kind) {
                case Fault::CutShort: body.resize(body.size() / 2); break;
                case Fault::ExtraBytes: body += "and some more"; break;
                case Fault::OtherBytes: body.back() ^= 0x20; break;
                case Fault::SameCrcOtherBytes: body = SameCrcOtherBytes(body); break;
                case Fault::Slow: server.Hold(3); break;
                case Fault::Missing: res.status = 404; return;
            }
        }
        res.set_content(body, "application/octet-stream");
    }
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<Fault> m_faults;
};

TEST_F(ResourceUpdateTest, AChangedFileIsDownloadedVerifiedAndInstalledAndOutlivesARestart) {
    // The new text is as long as the packed one, 26 bytes in two lines of 13, with 25 turned into
    // 99. The length therefore cannot show the change; the hash has to.
    ReleaseSummary next = Publish(2, {{"DataTable/SubLevelTable.txt", "1\tLevel_1\t99\n2\tLevel_2\t30\n"}});
    Outcome out = Update(2, next.digest);
    ASSERT_TRUE(out.finished);
    EXPECT_TRUE(out.updated) << out.error;
    EXPECT_EQ(out.check.updateCount, 1);
    EXPECT_EQ(out.check.updateTotalLength, 26);
    EXPECT_EQ(problems, std::vector<std::string>{});
    // Only the list and the one changed file came over the wire.
    std::vector<std::string> asked = Requests();
    ASSERT_EQ(asked.size(), 2u);
    // The dot at the end belongs to the served name: a published file carries its CRC-32 after its
    // own name, as in A.txt.352441c2.
    EXPECT_NE(asked[1].find("/Android/DataTable/SubLevelTable.txt."), std::string::npos) << asked[1];

    fs::path live = res().LiveFolder();
    EXPECT_EQ(live.parent_path(), store);
    EXPECT_EQ(res().ResolvePath("Assets/MainGame/DataTable/SubLevelTable.txt"), (live / "DataTable/SubLevelTable.txt").string());
    EXPECT_EQ(ReadFile(res().ResolvePath("DataTable/SubLevelTable.txt")), "1\tLevel_1\t99\n2\tLevel_2\t30\n");
    // The installed set holds what changed; a file left alone by the release is still read from
    // the package.
    EXPECT_EQ(res().ResolvePath("Config/GameConfig.txt"), (assets.Path() / "Config/GameConfig.txt").string());
    EXPECT_EQ(engine->ResolveAsset("DataTable/SubLevelTable.txt"), (live / "DataTable/SubLevelTable.txt").string());
    EXPECT_EQ(res().InternalResourceVersion(), 2);
    EXPECT_FALSE(fs::exists(store / "staging"));

    // The next start finds it installed and asks for nothing more.
    Remake();
    // Version 2 now counts as the one in use, so CheckVersionList answers Updated and even the
    // list is not requested. The request count stays at 2.
    Outcome again = Update(2, next.digest);
    EXPECT_TRUE(again.listOk);
    EXPECT_EQ(again.check.updateCount, 0);
    EXPECT_EQ(res().LiveFolder(), live.string());
    EXPECT_EQ(Requests().size(), 2u);

    // A later release on top: the file changed before comes from the installed set, not the server.
    ReleaseSummary third = Publish(3, {{"DataTable/SubLevelTable.txt", "1\tLevel_1\t99\n2\tLevel_2\t30\n"},
                                       {"Config/GameConfig.txt", "coins\t500\n"}});
    Outcome later = Update(3, third.digest);
    EXPECT_TRUE(later.updated) << later.error;
    // Both files differ from the package, but the table already matches the installed set, which
    // leaves GameConfig.txt as the one file to fetch.
    EXPECT_EQ(later.check.updateCount, 1);
    EXPECT_EQ(ReadFile(res().ResolvePath("DataTable/SubLevelTable.txt")), "1\tLevel_1\t99\n2\tLevel_2\t30\n");
    EXPECT_EQ(ReadFile(res().ResolvePath("Config/GameConfig.txt")), "coins\t500\n");
    EXPECT_FALSE(fs::exists(live)) << "the set it replaced is gone";

    // The older release served again (its version.txt signed and all) is refused; version 3 stays.
    std::string installed = res().LiveFolder();
    problems.clear();
    // With version 3 in use, 2 is not current, so the update takes the route through
    // UpdateVersionList. It is refused there and listOk stays false. problems was cleared just
    // before, so what it holds now comes from this refusal.
    Outcome replay = Update(2, next.digest);
    EXPECT_FALSE(replay.listOk);
    EXPECT_NE(replay.error.find("the server offers version 2, older than the 3 in use"), std::string::npos) << replay.error;
    EXPECT_FALSE(problems.empty());
    EXPECT_EQ(res().LiveFolder(), installed);
    EXPECT_EQ(res().InternalResourceVersion(), 3);
}

TEST_F(ResourceUpdateTest, ManyChangedFilesShowProgressInFilesAndBytes) {
    std::map<std::string, std::string> changes;
    // Numbering starts at Level_2 because the package has Level_1, which makes all 12 files new.
    // Each has its own length and letter, from 20000 times 'a' to 20011 times 'l', so mixed-up
    // contents would be noticed.
    for (int i = 0; i < 12; ++i)
        changes["Prefabs/Entity/Levels/Level_" + std::to_string(i + 2) + ".prefab"] = std::string(20000 + i, 'a' + i);
    ReleaseSummary next = Publish(2, changes);
    Outcome out = Update(2, next.digest);
    ASSERT_TRUE(out.updated) << out.error;
    EXPECT_EQ(out.check.updateCount, 12);
    ASSERT_FALSE(out.progress.empty());
    // Neighbouring samples may be equal, since a frame can pass without new bytes, but neither
    // count may fall.
    for (size_t i = 1; i < out.progress.size(); ++i) {
        EXPECT_GE(out.progress[i].bytesDone, out.progress[i - 1].bytesDone);
        EXPECT_GE(out.progress[i].filesDone, out.progress[i - 1].filesDone);
    }
    EXPECT_EQ(out.progress.back().filesTotal, 12);
    EXPECT_EQ(out.progress.back().bytesTotal, out.check.updateTotalLength);
    // The last sample was taken while the update was still active, so it may lie short of the
    // total; equality would depend on timing.
    EXPECT_LE(out.progress.back().bytesDone, out.progress.back().bytesTotal);
    for (const auto& [name, bytes] : changes) EXPECT_EQ(ReadFile(res().ResolvePath(name)), bytes) << name;
}

TEST_F(ResourceUpdateTest, TheSameVersionOnTheServerAsksForNoList) {
    ReleaseSummary same = Publish(1, {});
    Outcome out = Update(1, same.digest);
    EXPECT_TRUE(out.listOk);
    EXPECT_EQ(out.check.updateCount, 0);
    // Not one request: the version number alone settles that nothing is needed.
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    ExpectPackageInUse();
}

// The list the server would publish, with the numbers of version.txt, from its JSON text.
struct ServedList {
    std::string zipped;
    ResourceVersionList::Digest digest;
};
// Packs any text as a server would and works out matching numbers for it. A broken list then
// passes the length and hash checks and reaches the parser, whose refusal is what those cases
// test.
ServedList ListFromText(const std::string& text) {
    ServedList s;
    // size goes in as the room available, the worst case for this input, and comes back as the
    // bytes really written; the second resize cuts the buffer to that.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    s.zipped.resize(size);
    compress2(reinterpret_cast<Bytef*>(s.zipped.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    s.zipped.resize(size);
    s.digest.length = static_cast<int64_t>(text.size());
    s.digest.hashCode = ResourceVersionList::Crc32(text.data(), text.size());
    s.digest.zipLength = static_cast<int64_t>(s.zipped.size());
    s.digest.zipHashCode = ResourceVersionList::Crc32(s.zipped.data(), s.zipped.size());
    s.digest.sha256 = ReleaseSignature::Sha256Hex(text);
    return s;
}

TEST_F(ResourceUpdateTest, EveryFaultLeavesThePackageInUseAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        std::string listText;  // set: the server's list is this text instead of the release's
        const char* expected;  // in the reason given
        bool serverDown = false;
        bool signedSha = false;  // with listText: version.txt still gives the signed list's SHA-256
    };
    // A well-formed list whose entry lacks a SHA-256. Two cases use it: with the signed list's
    // SHA-256 it fails as a whole, and with its own it gets past that check and fails on the
    // entry.
    const std::string unsignedEntry = R"({"InternalResourceVersion":2,"Resources":[{"Name":"a.txt","Length":3,"HashCode":1}]})";
    const std::string bad = R"({"InternalResourceVersion":2,"Resources":[{"Name":"../../outside.txt","Length":3,"HashCode":1}]})";
    // The expected texts tell which check caught the fault, not just that one did. Half of 26
    // bytes gives the 13 in the truncated case. The file with an equal length and CRC-32 passes
    // both of those checks and is stopped by SHA-256 alone. "imed out" leaves out the first
    // letter, so either case of it matches.
    std::vector<Case> cases = {
        {"server down", {}, "", "connect", true},
        {"list slow past the time-out", {{".json.z", Fault::Slow}}, "", "imed out"},
        {"file slow past the time-out", {{"SubLevelTable", Fault::Slow}}, "", "too slow"},
        {"list missing", {{".json.z", Fault::Missing}}, "", "HTTP status 404"},
        {"truncated file", {{"SubLevelTable", Fault::CutShort}}, "", "cut short: got 13 bytes, the list says 26"},
        {"longer file", {{"SubLevelTable", Fault::ExtraBytes}}, "", "more than the expected 26 bytes"},
        {"wrong hash", {{"SubLevelTable", Fault::OtherBytes}}, "", "wrong hash"},
        {"list with the wrong hash", {{".json.z", Fault::OtherBytes}}, "", "announced hash"},
        {"list cut short", {{".json.z", Fault::CutShort}}, "", "the server announced"},
        {"list not JSON", {}, "this is no list", "not JSON text"},
        {"list with a wrong field", {}, R"({"InternalResourceVersion":2,"Resources":[{"Name":"a.txt","Length":-5,"HashCode":1}]})",
         "Resources[0] \"a.txt\": \"Length\" is -5"},
        {"list of another version", {}, R"({"InternalResourceVersion":7,"Resources":[]})", "the list is of version 7"},
        {"path traversal in a name", {}, bad, "Resources[0] \"../../outside.txt\": the name has a \"..\" part"},
        {"file with the same length and CRC-32 but other bytes", {{"SubLevelTable", Fault::SameCrcOtherBytes}}, "",
         "wrong SHA-256: the bytes are not the signed file"},
        {"list other than the signed one", {}, unsignedEntry, "is not the signed one (its SHA-256 differs)", false, true},
        {"list without a file's SHA-256", {}, unsignedEntry, "\"a.txt\" has no \"Sha256\""},
        {"list with a broken SHA-256", {},
         R"({"InternalResourceVersion":2,"Resources":[{"Name":"a.txt","Length":3,"HashCode":1,"Sha256":"xyz"}]})",
         "Resources[0] \"a.txt\": \"Sha256\" is \"xyz\", not 64 hex digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(release.Path());  // a fresh server folder for each case
        fs::create_directories(release.Path());
        // Clears what the case before left in the store, since a verified file in staging would be
        // reused and its fault never met.
        fs::remove_all(store);
        problems.clear();
        ReleaseSummary next = Publish(2, {{"DataTable/SubLevelTable.txt", "1\tLevel_1\t99\n2\tLevel_2\t30\n"}});
        ResourceVersionList::Digest digest = next.digest;
        if (!c.listText.empty()) {
            // The list is stored under the name made from its own compressed hash, because that is
            // the name the client asks for when given these numbers. The true release stays beside
            // it and supplies the signed SHA-256 where the case wants it.
            ServedList list = ListFromText(c.listText);
            release.Write("Android/" + ResourceVersionList::ServerListName(list.digest.zipHashCode), list.zipped);
            std::string signedSha = digest.sha256;
            digest = list.digest;
            if (c.signedSha) digest.sha256 = signedSha;
        }
        SetFaults(c.faults);
        Remake();
        // Has to follow Remake, which sets the address of the running server. The port is a free
        // one, so the connection itself fails.
        if (c.serverDown) res().SetUpdatePrefixUri("http://127.0.0.1:" + std::to_string(test::LoopbackServer::FreePort()) + "/Android");
        auto start = Clock::now();
        Outcome out = Update(2, digest);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500)) << "every request has its time-out";
        ASSERT_TRUE(out.finished);
        EXPECT_FALSE(out.updated);
        EXPECT_NE(out.error.find(c.expected), std::string::npos) << out.error;
        EXPECT_FALSE(problems.empty()) << "the reason is logged";
        ExpectPackageInUse();
        // current.json is the record of an installed set. Its absence means that the next start
        // has no update to pick up either.
        EXPECT_FALSE(fs::exists(store / "current.json"));
        EXPECT_FALSE(fs::exists(data.Path().parent_path() / "outside.txt"));
        EXPECT_FALSE(fs::exists(store / "staging" / "DataTable" / "SubLevelTable.txt")) << "no unverified file is kept";
    }
}

TEST_F(ResourceUpdateTest, AnInterruptedUpdateResumesWithTheFilesItVerified) {
    ReleaseSummary next = Publish(2, {{"DataTable/SubLevelTable.txt", "1\tLevel_1\t99\n2\tLevel_2\t30\n"},
                                      {"Config/GameConfig.txt", "coins\t300\n"},
                                      {"Prefabs/Entity/Levels/Level_1.prefab", "Level_1\nchild Lid\n"}});
    config.resources.concurrentDownloads = 1;  // one after the other, by name: the first two arrive, the third fails
    Remake();
    SetFaults({{"Level_1.prefab", Fault::OtherBytes}});
    Outcome first = Update(2, next.digest);
    EXPECT_FALSE(first.updated);
    ExpectPackageInUse();
    // A failed update keeps the files that passed their checks in staging; the next run builds on
    // them.
    EXPECT_EQ(ReadFile(store / "staging/Config/GameConfig.txt"), "coins\t300\n");
    EXPECT_EQ(ReadFile(store / "staging/DataTable/SubLevelTable.txt"), "1\tLevel_1\t99\n2\tLevel_2\t30\n");

    SetFaults({});
    Remake();
    // Counted here so that the second run is measured by itself, whatever the first one asked for.
    size_t before = Requests().size();
    Outcome second = Update(2, next.digest);
    EXPECT_TRUE(second.updated) << second.error;
    // The list is fetched again because version 2 was never installed. The check then finds two of
    // the three files in staging and leaves one to download.
    EXPECT_EQ(second.check.updateCount, 1) << "the verified files are not fetched again";
    std::vector<std::string> asked = Requests();
    ASSERT_EQ(asked.size(), before + 2);  // the list and the one missing file
    EXPECT_NE(asked.back().find("Level_1.prefab"), std::string::npos);
    EXPECT_EQ(ReadFile(res().ResolvePath("Config/GameConfig.txt")), "coins\t300\n");
    EXPECT_EQ(ReadFile(res().ResolvePath("Prefabs/Entity/Levels/Level_1.prefab")), "Level_1\nchild Lid\n");
}

TEST_F(ResourceUpdateTest, NothingIsWrittenWhereTheDataFolderCannotHoldIt) {
    ReleaseSummary next = Publish(2, {{"DataTable/SubLevelTable.txt", "changed\n"}});
    // The read-write folder's place is taken by a file (a folder without write access acts alike, but the
    // tests may run as a user who can write anywhere).
    fs::remove_all(store);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // client starts.
    std::ofstream(store) << "not a folder";
    Remake();
    Outcome out = Update(2, next.digest);
    EXPECT_FALSE(out.updated);
    EXPECT_NE(out.error.find("not a folder"), std::string::npos) << out.error;
    ExpectPackageInUse();

    // A staging folder that is a link leads nowhere: the update stops before writing through it.
    fs::remove(store);
    fs::create_directories(store);
    test::TempDir elsewhere;
    // Points staging at a folder outside the store. Whatever the update wrote through the link
    // would land there, which is why that folder is checked for being empty afterwards.
    fs::create_directory_symlink(elsewhere.Path(), store / "staging");
    Remake();
    out = Update(2, next.digest);
    EXPECT_FALSE(out.updated);
    EXPECT_NE(out.error.find("is a link"), std::string::npos) << out.error;
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    ExpectPackageInUse();
}

TEST_F(ResourceUpdateTest, AnInstalledSetIsSetAsideWhenThePackageChangesOrItsRecordIsBroken) {
    ReleaseSummary next = Publish(2, {{"DataTable/SubLevelTable.txt", "1\tLevel_1\t99\n"}});
    ASSERT_TRUE(Update(2, next.digest).updated);
    fs::path live = res().LiveFolder();
    fs::create_directories(store / "set-9");  // left by an install that never recorded itself

    // The game is installed anew with a package of its own: the update made for the old one goes.
    WriteAsset("Config/GameConfig.txt", "coins\t250\n");
    // The version stays 1 while the contents change, so the number cannot reveal the new package;
    // its list, which now has other lengths and hashes, can.
    WritePackageList(1);
    Remake();
    bool ready = false;
    // Only the start-up step runs, without an update check: the old set and the unrecorded set-9
    // must be gone before a server is asked.
    res().InitResources([&] { ready = true; });
    Pump([&] { return ready; });
    ExpectPackageInUse();
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(fs::exists(live));
    EXPECT_FALSE(fs::exists(store / "set-9"));

    // A record naming a folder outside the store is not followed.
    std::ofstream(store / "current.json") << R"({"Format":1,"Set":"../..","PackageListHash":1})";
    Remake();
    // Without this reset the flag would still be true from the start before, and Pump could return
    // before InitResources had finished.
    ready = false;
    res().InitResources([&] { ready = true; });
    Pump([&] { return ready; });
    ExpectPackageInUse();
    // The record's folder lies above the store. Had the start removed it as an old set, files
    // outside the store would have gone; the packed file is still there.
    EXPECT_TRUE(fs::exists(assets.Path() / "Config/GameConfig.txt"));
}

TEST(ResourceVersionListNamesTest, NamesNumbersAndDuplicatesFromAServerAreChecked) {
    auto list = [](const std::string& entries) {
        return R"({"InternalResourceVersion":2,"Resources":[)" + entries + "]}";
    };
    // The name as it is written in JSON.
    auto entry = [](const std::string& name, const std::string& length = "1", const std::string& hash = "1") {
        // Length and hash are passed as text, so a case can write what an integer could not hold,
        // such as 1.5 or 4294967296. The name goes in unescaped: "a\\\\b" in C++ is a\\b in the
        // JSON and a\b once parsed.
        return R"({"Name":")" + name + R"(","Length":)" + length + R"(,"HashCode":)" + hash + "}";
    };
    struct Case {
        std::string text;
        const char* expected;  // empty: accepted
    };
    // The hash cases sit on both sides of the limit: 4294967295 is the largest 32-bit value,
    // 4294967296 one too many. In the case of a, a-b and a/b, '-' sorts before '/', so a-b falls
    // between the other two, and comparing sorted neighbours would miss that a is both file and
    // folder. Names differing only in letter case count as duplicates.
    std::vector<Case> cases = {
        {list(entry("DataTable/SubLevelTable.txt")), ""},
        {list(entry("GameRes/Textures/皮肤 1.png", "0", "4294967295")), ""},
        {list(entry("a", "1", "-1")), ""},  // a server writing signed 32-bit hashes
        {list(entry("../outside.txt")), "\"..\" part"},
        {list(entry("DataTable/../../x")), "\"..\" part"},
        {list(entry("./x")), "\".\" part"},
        {list(entry("/etc/passwd")), "absolute path"},
        {list(entry("C:/x")), "':'"},
        {list(entry("a\\\\b")), "'\\'"},
        {list(entry("a//b")), "empty part"},
        {list(entry("a/")), "empty part"},
        {list(entry("")), "empty"},
        {list(entry("a\\u0001b")), "control character"},
        {list(entry("Prefabs/NUL.prefab")), "device name"},
        {list(entry("a./b")), "ends in a dot"},
        {list(entry("x.part")), "downloads in progress"},
        {list(entry("GameResourceVersion.json")), "the version list itself"},
        {list(entry(std::string(300, 'a'))), "longer than 255"},
        {list(entry("a", "-1")), "\"Length\" is -1"},
        {list(entry("a", "99999999999")), "\"Length\" is 99999999999"},
        {list(entry("a", "1.5")), "not a whole number"},
        {list(entry("a", "1", "4294967296")), "\"HashCode\" is 4294967296"},
        {list(entry("a") + "," + entry("a")), "\"a\" is listed twice"},
        {list(entry("Level.txt") + "," + entry("level.TXT")), "listed twice"},
        {list(entry("a") + "," + entry("a-b") + "," + entry("a/b")), "also the folder of \"a/b\""},
        {R"({"InternalResourceVersion":-1,"Resources":[]})", "\"InternalResourceVersion\" is -1"},
        {R"({"InternalResourceVersion":1})", "\"Resources\" is missing"},
        {R"([1,2])", "not a JSON object"},
        {R"({"InternalResourceVersion":1,"Resources":[)", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResourceVersionList parsed;
        std::string error;
        bool ok = parsed.FromJson(c.text, "server list", error);
        // An empty expectation needs its own branch, because find("") succeeds on any text and
        // would prove nothing.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find("server list"), std::string::npos) << error;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            // A refused list leaves no entries behind, not even the ones read before the bad one.
            EXPECT_TRUE(parsed.resources.empty());
        }
    }
    ResourceVersionList hashed;
    std::string error;
    ASSERT_TRUE(hashed.FromJson(list(entry("a", "1", "-1")), "l", error));
    // -1 has the same 32 bits as 4294967295, so a hash sent as a signed number ends up as the same
    // value.
    EXPECT_EQ(hashed.resources[0].hashCode, 0xFFFFFFFFu);
}

TEST(ResourceReleaseTest, APublishedVersionIsNeverReplacedByOtherFiles) {
    test::TempDir package, server;
    package.Write("DataTable/A.txt", "abc");
    ReleaseSummary s;
    std::string error;
    const std::string& key = test::ReleaseKey::Get().secretHex;
    ASSERT_TRUE(ResourceRelease::Publish(package.Str(), server.Str(), 5, key, s, error)) << error;
    // The package has one file. The version list and version.txt are written as well but are not
    // part of this count.
    EXPECT_EQ(s.filesWritten, 1);
    EXPECT_EQ(server.Read("Android/DataTable/A.txt.352441c2"), "abc");
    std::string signature;
    // Signs the same message again and compares the whole file, which works because the same key
    // and message give the same signature.
    ASSERT_TRUE(ReleaseSignature::Sign(ResourceRelease::SignedMessage(5, s.digest), key, signature, error));
    EXPECT_EQ(server.Read("version.txt"), ResourceRelease::VersionFileText(5, s.digest, signature));
    EXPECT_TRUE(ReleaseSignature::Verify(ResourceRelease::SignedMessage(5, s.digest), signature,
                                         {test::ReleaseKey::Get().publicHex}, error))
        << error;
    EXPECT_TRUE(fs::exists(server.Path() / "Android" / ResourceVersionList::ServerListName(s.digest.zipHashCode)));

    EXPECT_TRUE(ResourceRelease::Publish(package.Str(), server.Str(), 5, key, s, error));
    EXPECT_TRUE(s.unchanged);
    EXPECT_FALSE(s.resigned);
    // A new key (rotation): the same release, only version.txt signed again.
    std::string otherPublic, otherSecret;
    ASSERT_TRUE(ReleaseSignature::MakeKeyPair(otherPublic, otherSecret, error));
    EXPECT_TRUE(ResourceRelease::Publish(package.Str(), server.Str(), 5, otherSecret, s, error));
    EXPECT_TRUE(s.resigned);
    // The digest is that of the first publish, so the message is the same and only the key
    // differs. That changes the signature in version.txt while the files stay as they are.
    ASSERT_TRUE(ReleaseSignature::Sign(ResourceRelease::SignedMessage(5, s.digest), otherSecret, signature, error));
    EXPECT_EQ(server.Read("version.txt"), ResourceRelease::VersionFileText(5, s.digest, signature));
    EXPECT_FALSE(ResourceRelease::Publish(package.Str(), server.Str(), 5, "not a key", s, error));
    EXPECT_NE(error.find("not a secret key"), std::string::npos) << error;
    package.Write("DataTable/A.txt", "abd");
    // Version 5 is already out with "abc", so "abd" is refused under that number. Version 4 is
    // refused next for being older, and 6 goes through.
    EXPECT_FALSE(ResourceRelease::Publish(package.Str(), server.Str(), 5, key, s, error));
    EXPECT_NE(error.find("give this release a higher version"), std::string::npos) << error;
    EXPECT_FALSE(ResourceRelease::Publish(package.Str(), server.Str(), 4, key, s, error));
    EXPECT_NE(error.find("is older"), std::string::npos) << error;
    ASSERT_TRUE(ResourceRelease::Publish(package.Str(), server.Str(), 6, key, s, error)) << error;
    // The new file is stored under a name with its own CRC-32, so it lands beside the old one and
    // does not overwrite it.
    EXPECT_EQ(server.Read("Android/DataTable/A.txt.352441c2"), "abc") << "players on version 5 still find their file";

    // version.txt holds 32-bit numbers: a hash above 2^31 is written with the same bits, negative.
    ResourceVersionList::Digest d;
    // 4294967294 - 4294967296 = -2, the signed reading of these 32 bits.
    d.hashCode = 0xFFFFFFFEu;
    EXPECT_NE(ResourceRelease::VersionFileText(1, d, "").find("\"VersionListHashCode\": -2"), std::string::npos);
}

}  // namespace
}  // namespace ww
