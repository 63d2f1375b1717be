// Start-up with updates on, against a release served from 127.0.0.1: a changed level table reaches the
// game, and a server that fails in any way still lets the game start, with the loading view saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "app/CheckResourceProcedure.h"
#include "app/Const.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "data/SubLevelTable.h"
#include "framework/DataTableService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ReleaseSignature.h"
#include "framework/ResourceRelease.h"
#include "framework/ResourceService.h"
#include "framework/SettingsStore.h"
#include "game/GameTestKit.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/ReleaseKey.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Starts the real game with an update source. `url` decides the mode: set it, directly or through
// Serve, before StartGame, because the settings hook reads it at that moment.
class ResourceUpdateStartupTest : public test::GameTest {
protected:
    ResourceUpdateStartupTest() {
        // Next to the data folder inside the test's temporary folder, so the base fixture removes
        // it too.
        serverDir = dataDir.parent_path() / "server";
        // Runs inside each StartGame, so it sees the value `url` has then and not the one at
        // construction.
        configureFramework = [this](FrameworkConfig& c) {
            c.resources.readWritePath = (dataDir / "Resources").string();
            c.resources.updateTimeoutSeconds = 0.5f;
            // The public half of the key that PublishChangedLevelTable signs with; a release
            // signed by another key has to be refused.
            c.resources.updatePublicKeys = {test::ReleaseKey::Get().publicHex};
            // With no address the mode and server stay at their defaults, which the test without a
            // server and the one using the setting depend on.
            if (!url.empty()) {
                c.resources.mode = ResourceMode::Updatable;
                c.resources.updateServerUrl = url;
            }
        };
    }
    ~ResourceUpdateStartupTest() override {
        // The body runs before the members are destroyed, so the game's connections are closed
        // before `server` stops.
        fw.reset();
        engine.reset();
    }

    // The built package with the first level's countdown changed, published as version 2.
    void PublishChangedLevelTable(const std::string& limitTime) {
        fs::path next = dataDir.parent_path() / "next";
        fs::create_directories(next);
        for (const auto& entry : fs::directory_iterator(WW_PACKAGE_DIR)) {
            // DataTable is copied because its table is edited below; the other folders are linked,
            // as they are just read. Loose files at the top of the package are left out.
            if (entry.path().filename() == "DataTable") fs::copy(entry.path(), next / "DataTable", fs::copy_options::recursive);
            else if (entry.is_directory()) fs::create_directory_symlink(entry.path(), next / entry.path().filename());
        }
        fs::path table = next / "DataTable/SubLevelTable.txt";
        std::ifstream in(table, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The tabs on both sides make this match a whole column, so a row such as Level_10 is not
        // hit.
        std::string from = "\tLevel_1\t" + PackagedLimitText() + "\t";  // the packaged countdown
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "\tLevel_1\t" + limitTime + "\t");
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before Publish reads it.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
        ReleaseSummary summary;
        std::string error;
        // Version 2 is newer than the version 1 the packaged game counts as in use, so the game
        // accepts it as an update.
        ASSERT_TRUE(ResourceRelease::Publish(next.string(), serverDir.string(), 2, test::ReleaseKey::Get().secretHex,
                                             summary, error))
            << error;
    }
    void Serve(const std::function<void(httplib::Server&)>& routes) {
        // A new server may get another port, so `url` is taken from it again each time; a game
        // already started keeps the old address.
        server = std::make_unique<test::LoopbackServer>(routes);
        url = server->Url("/hotfix");
    }
    void ServeRelease() {
        // The mount point has to match the path that Serve puts into `url`.
        Serve([this](httplib::Server& s) { s.set_mount_point("/hotfix", serverDir.string()); });
    }
    // Frames until pred holds or `seconds` of real time pass (the server and its time-outs run in
    // real time, not in game time).
    bool RunUntilLive(const std::function<bool()>& pred, float seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Gives the server's threads time to work. One frame is about 16.7 ms of game time for
            // some 2 ms of real time, so game time runs several times faster here, and a limit in
            // game time would pass too early.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        return true;
    }
    bool ReachMenu(float seconds = 15) {
        return RunUntilLive([&] { return CurrentProcedure() == "MainMenuProcedure"; }, seconds);
    }
    // Fetched anew at each call, since a restart makes a new framework with its own procedures.
    CheckResourceProcedure* Check() { return fw->GetProcedure().Get<CheckResourceProcedure>(); }
    // The first level's countdown as the built package has it (the column after "Level_1").
    static std::string PackagedLimitText() {
        std::ifstream in(fs::path(WW_PACKAGE_DIR) / "DataTable/SubLevelTable.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find("\tLevel_1\t");
        // An empty text means the row was not found; PackagedLimit would then throw from
        // std::stof.
        if (at == std::string::npos) return "";
        // Skips the nine characters of the search text: a tab, the seven of "Level_1" and a tab.
        at += 9;
        return text.substr(at, text.find('\t', at) - at);
    }
    static float PackagedLimit() { return std::stof(PackagedLimitText()); }
    float FirstLevelLimit() {
        const auto* table = fw->GetDataTable().GetDataTable<SubLevelTable>();
        const SubLevelTable* row = table ? table->GetDataRow(1) : nullptr;
        // -1 stands for a missing table or row, so a comparison with a real countdown fails
        // instead of crashing.
        return row ? row->LimitTime() : -1;
    }

    fs::path serverDir;
    std::string url;
    // Must outlive the game that talks to it, so tests and the destructor reset the framework and
    // engine first.
    std::unique_ptr<test::LoopbackServer> server;
};

TEST_F(ResourceUpdateStartupTest, AChangedLevelTableFromTheServerIsWhatTheGamePlays) {
    PublishChangedLevelTable("77");
    ServeRelease();
    StartGame();
    ASSERT_TRUE(ReachMenu()) << "stuck in " << CurrentProcedure();
    EXPECT_EQ(FirstLevelLimit(), 77.0f);
    // Just the edited table differs from the package, so one resource is to be updated. The comma
    // in the text keeps 10 or 12 from matching.
    EXPECT_TRUE(Logged("需要更新资源个数:1,"));
    EXPECT_TRUE(Logged("资源更新结果:True"));
    EXPECT_EQ(Check()->FallbackReason(), "");
    EXPECT_EQ(ServiceHub::ProgressView()->Status(), "Update installed");

    // The next start plays the installed table without downloading it again.
    fw.reset();
    engine.reset();
    // Both runs write to the same list, so without this the checks below could match lines of the
    // first run.
    log.clear();
    StartGame();
    ASSERT_TRUE(ReachMenu());
    // The log says that the resources are already up to date. The data folder was kept, so the
    // installed table is found there and still gives 77.
    EXPECT_TRUE(Logged("资源已是最新,无需更新."));
    EXPECT_EQ(FirstLevelLimit(), 77.0f);
}

TEST_F(ResourceUpdateStartupTest, WithoutAnUpdateServerNoServerIsAsked) {
    StartGame();
    ASSERT_TRUE(ReachMenu());
    EXPECT_FALSE(Logged("当前为热更新模式"));
    EXPECT_EQ(FirstLevelLimit(), PackagedLimit());
    // The hook always sets this path, so the folder's absence shows that the game wrote no update
    // files.
    EXPECT_FALSE(fs::exists(dataDir / "Resources"));
}

TEST_F(ResourceUpdateStartupTest, TheSettingTurnsUpdatesOn) {
    PublishChangedLevelTable("61");
    ServeRelease();
    // Keeps the address before it is cleared. This local name hides the fixture's `server`, which
    // goes on serving.
    std::string server = url;
    url.clear();  // not from the command line: from the setting
    {
        // Written and closed before StartGame, which reads the settings from this folder.
        std::ofstream(dataDir / "settings.json")
            << R"({"format": 1, "values": {"Setting.HotfixUrl": ")" << server << R"("}})";
    }
    StartGame();
    ASSERT_TRUE(ReachMenu());
    EXPECT_EQ(Const::HotfixUrl(), server);
    EXPECT_EQ(FirstLevelLimit(), 61.0f);
}

TEST_F(ResourceUpdateStartupTest, AFailingServerStillLetsTheGameStartAndTheViewSaysSo) {
    struct Case {
        const char* what;
        std::optional<std::string> versionText;  // what the server answers for version.txt; none: nobody listens
        const char* reason;
        bool chinese = false;
        int delayMs = 0;  // before the answer (the client waits 0.5 s)
    };
    // version.txt for a list of these numbers, signed with `secret` (or carrying `signature`).
    auto versionText = [](int version, int64_t length, const std::string& secret, std::string signature = "") {
        // Invented numbers: no list with them is ever served, so a case gets as far as its
        // version.txt allows and at most asks for the list.
        ResourceVersionList::Digest d;
        d.length = length;
        d.hashCode = 1;
        d.zipLength = 30;
        d.zipHashCode = 1;
        d.sha256 = std::string(64, 'a');
        std::string error;
        // A given signature is used as it is and the secret is then ignored; that is how a
        // malformed signature gets into the file.
        if (signature.empty()) ReleaseSignature::Sign(ResourceRelease::SignedMessage(version, d), secret, signature, error);
        return ResourceRelease::VersionFileText(version, d, signature);
    };
    std::string otherPublic, otherSecret, error;
    // A valid pair whose public key is not in the game's settings, so its signature is well formed
    // but not accepted.
    ASSERT_TRUE(ReleaseSignature::MakeKeyPair(otherPublic, otherSecret, error));
    const std::string& key = test::ReleaseKey::Get().secretHex;
    const std::string signedList = versionText(2, 40, key);
    const std::string unsignedList =
        R"({"InternalResourceVersion":2,"VersionListLength":40,"VersionListHashCode":1,)"
        R"("VersionListZipLength":30,"VersionListZipHashCode":1})";
    std::string forged = signedList;  // the signed numbers of another list: its length changed
    const std::string length40 = "\"VersionListLength\": 40";
    // The signature covers the length, so changing 40 to 41 breaks it. The search text must match
    // the spacing VersionFileText writes; if it were not found, replace would throw.
    forged.replace(forged.find(length40), length40.size(), "\"VersionListLength\": 41");
    // The cases differ in how far the check gets. "list missing" has a valid signature and fails
    // later, when the list itself gives 404; the replayed release is also validly signed, but its
    // version 0 is below the 1 in use.
    const std::vector<Case> cases = {
        {"server down", std::nullopt, "version.txt"},
        {"version.txt garbage", "<html>", "version.txt: not a JSON object"},
        {"version.txt with a negative length",
         R"({"InternalResourceVersion":2,"VersionListLength":-4,"VersionListHashCode":1,)"
         R"("VersionListZipLength":10,"VersionListZipHashCode":1})",
         "\"VersionListLength\" is -4"},
        {"version.txt slow past the time-out", "{}", "no answer in time", true, 1500},
        {"list missing", signedList, "HTTP status 404"},
        {"unsigned release", unsignedList, "\"VersionListSha256\" is missing (an unsigned release is not installed)"},
        {"release signed by another key", versionText(2, 40, otherSecret), "the signature is not made by a key the game trusts"},
        {"signed numbers changed", forged, "the signature is not made by a key the game trusts"},
        {"a signature that is no signature", versionText(2, 40, "", std::string(128, 'z')),
         "\"Signature\" is not 128 hex digits"},
        {"an older release replayed", versionText(0, 40, key), "the server offers version 0, older than the 1 in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The client side ends before its server. The data folder stays the same over all cases,
        // so none of them may leave an update installed for the next.
        fw.reset();
        engine.reset();
        server.reset();
        log.clear();
        std::error_code ec;
        fs::remove(dataDir / "settings.json", ec);  // the last case's language went in at its quit
        if (c.versionText) {
            Serve([&c](httplib::Server& s) {
                s.Get("/hotfix/version.txt", [&c](const httplib::Request&, httplib::Response& r) {
                    // For the slow case 1500 ms is three times the client's 0.5 s, so the answer
                    // comes too late.
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
                    r.set_content(*c.versionText, "text/plain");
                });
            });
        } else {
            // Nobody listens on this port, so the connection is refused; `url` is set by hand
            // because Serve did not run.
            url = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::FreePort()) + "/hotfix";
        }
        if (c.chinese)
            std::ofstream(dataDir / "settings.json") << R"({"format": 1, "values": {"Setting.Language": "ChineseSimplified"}})";
        StartGame();
        // Real time, since the time-out of 0.5 s runs in real time too; 3 s leaves room for it.
        ASSERT_TRUE(RunUntilLive([&] { return Check()->InitComplete(); }, 3)) << "the check must end by itself";
        EXPECT_NE(Check()->FallbackReason().find(c.reason), std::string::npos) << Check()->FallbackReason();
        EXPECT_TRUE(Logged("resource update skipped: "));
        ASSERT_TRUE(ReachMenu()) << "stuck in " << CurrentProcedure();
        // The countdown must be the packaged one, which shows that nothing from the refused
        // release reached the game.
        EXPECT_EQ(FirstLevelLimit(), PackagedLimit());
        EXPECT_EQ(ServiceHub::ProgressView()->Status(),
                  c.chinese ? "暂时无法更新，使用已安装的游戏文件。"
                            : "Update not possible right now; playing with the installed game files.");
    }
}


// The real game under a 512 MB address-space limit, against servers whose version.txt never ends (as a
// success and as an error) or trickles: it reaches the main menu on its packaged files each time, with
// the reason in its log. Before the bound, an endless reply took the game past 8 GB in 15 s.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a compiler without __has_feature could not parse the call in the
// same condition as the defined test.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
// 512 * 1024 * 1024 = 536870912 bytes.
constexpr size_t kMemoryBound = size_t{512} << 20;

// The game runs as a child process, so the memory limit applies to it alone and not to the test or
// its server.
TEST_F(ResourceUpdateStartupTest, AnEndlessOrTricklingServerCannotStopTheGameStarting) {
    // Atomic because the server's threads read it while the test's thread sets it.
    std::atomic<bool> stop{false};
    Serve([&stop](httplib::Server& s) {
        for (int status : {200, 500})
            s.Get("/endless" + std::to_string(status) + "/version.txt", [&stop, status](const httplib::Request&, httplib::Response& r) {
                r.status = status;
                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                r.set_chunked_content_provider("text/plain", [&stop, until](size_t, httplib::DataSink& sink) {
                    // A single block of 256 KiB is 64 times the 4096 bytes at which the game stops
                    // reading.
                    static const std::string block(256 * 1024, '{');
                    return !stop && std::chrono::steady_clock::now() < until && sink.write(block.data(), block.size());
                });
            });
        s.Get("/trickle/version.txt", [&stop](const httplib::Request&, httplib::Response& r) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            r.set_chunked_content_provider("text/plain", [&stop, until](size_t, httplib::DataSink& sink) {
                // At one byte per millisecond at most, the 4097th byte comes after about 4.1 s,
                // well inside the 20 s this route keeps sending.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !stop && std::chrono::steady_clock::now() < until && sink.write("{", 1);
            });
        });
    });
    struct Case {
        const char* path;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"/endless200", "the server sent more than the expected 4096 bytes"},
        {"/endless500", "HTTP status 500 with more than 4096 bytes of reply"},
        {"/trickle", "the server sent more than the expected 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A folder for each case, so no settings or files carry over; substr drops the slash,
        // giving "botendless200" for the first.
        fs::path work = dataDir.parent_path() / ("bot" + std::string(c.path).substr(1));
        fs::create_directories(work);
        std::string out = (work / "out.txt").string();
        // "echo reached" comes after the step that expects the main menu, so the word in the
        // output marks that the menu was there.
        std::vector<std::string> args = {WW_BOT, "--data-dir", (work / "data").string(), "--update-url",
                                         server->Url(c.path), "--real-time", "--do", "expect-procedure MainMenuProcedure 30; echo reached"};
        // Under AddressSanitizer the shadow memory alone is far above any address-space limit: there the
        // resident memory is what is held to the bound.
        test::ChildProcess bot(args, out, kSanitized ? 0 : kMemoryBound);
        ASSERT_TRUE(bot.Started());
        // Longer than the script's own limit of 30 s, so a game that gets stuck can end by itself
        // and leave its reason in the output.
        EXPECT_TRUE(bot.Wait(60)) << "the game did not start within a minute";
        // With the address-space limit set this follows anyway; under AddressSanitizer it is the
        // check that holds the bound.
        EXPECT_LT(bot.MaxResidentBytes(), kMemoryBound);
        std::string text = bot.Output();
        EXPECT_EQ(bot.ExitCode(), 0) << text;
        EXPECT_NE(text.find("reached"), std::string::npos) << text;
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("resource update skipped"), std::string::npos);
    }
    // Lets replies still being sent end now, so the server need not wait for their 20 s when it is
    // destroyed.
    stop = true;
}

}  // namespace
}  // namespace ww
