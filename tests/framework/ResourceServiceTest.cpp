/*
 * Checks how asset names become paths and loaded contents, and how a list of names, lengths and
 * hashes describes a package. The load tests write files to the assets folder, ask the service for
 * them and then call Frame(), because callbacks run in a later frame and not inside the request.
 * Recording callbacks append lines to got, so its order is the order of completion. The arrival
 * hook belongs to the class and not to one service, so the test that sets it also clears it. The
 * last test needs no fixture: it compares a built package's list with a fresh scan of the same
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "framework/ResourceService.h"
#include "framework/ResourceVersionList.h"

namespace ww {
namespace {

class ResourceServiceTest : public test::FrameworkTest {
protected:
    ResourceService& res() { return fw->GetResource(); }
    // Hands out a callback that turns a failure into one line of got, such as "fail NotExist
    // missing.txt u2 | reason". The user data must hold a std::string, since any_cast throws on
    // another type; loads that use this callback therefore pass one, even if empty.
    ResourceService::Failure RecordFailure() {
        return [this](const std::string& asset, LoadStatus status, const std::string& error,
                      const std::any& ud) {
            got.push_back(std::string("fail ") + LoadStatusName(status) + " " + asset + " " +
                          std::any_cast<std::string>(ud) + " | " + error);
        };
    }
    std::vector<std::string> got;
};

TEST_F(ResourceServiceTest, LoadsCompleteOnALaterFrameInRequestOrderWithUserData) {
    WriteAsset("a.txt", "alpha");
    // The length is given because the bytes start with a NUL: built from the bare literal, the
    // string would end there and be empty.
    WriteAsset("b.bin", std::string("\0\1\2", 3));
    auto text = [this](const std::string& asset, std::string t, float, const std::any& ud) {
        got.push_back("text " + asset + " " + t + " " + std::any_cast<std::string>(ud));
    };
    res().LoadText("a.txt", text, RecordFailure(), std::string("u1"));
    res().LoadText("missing.txt", text, RecordFailure(), std::string("u2"));
    res().LoadBytes(
        "b.bin",
        [this](const std::string&, std::vector<uint8_t> b, float, const std::any& ud) {
            got.push_back("bytes " + std::to_string(b.size()) + " " + std::any_cast<std::string>(ud));
        },
        RecordFailure(), std::string("u3"));
    // Names a.txt with the project prefix. The same file is read, yet the callback gets the name
    // as it was asked for, which got[3] shows.
    res().LoadText("Assets/MainGame/a.txt", text, RecordFailure(), std::string("u4"));
    EXPECT_TRUE(got.empty());
    Frame();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "text a.txt alpha u1");
    // rfind from position 0 matches at the start or not at all, so this checks the prefix and
    // leaves the wording of the reason open.
    EXPECT_EQ(got[1].rfind("fail NotExist missing.txt u2", 0), 0u) << got[1];
    EXPECT_NE(got[1].find((assets.Path() / "missing.txt").string()), std::string::npos) << "names the path";
    EXPECT_EQ(got[2], "bytes 3 u3");
    EXPECT_EQ(got[3], "text Assets/MainGame/a.txt alpha u4");
}

TEST_F(ResourceServiceTest, ALoadRequestedByACallbackWaitsForTheNextFrame) {
    WriteAsset("a.txt", "alpha");
    long frameOfSecond = -1;
    res().LoadText(
        "a.txt",
        [&](const std::string&, std::string, float, const std::any&) {
            // Requested while the outer load is being delivered. If the queue were drained until
            // empty, this load would complete in the same frame and frameOfSecond would no longer
            // be -1 after the first Frame().
            res().LoadText(
                "a.txt",
                [&](const std::string&, std::string, float, const std::any&) {
                    frameOfSecond = engine->GetTime().FrameCount();
                },
                nullptr);
        },
        nullptr);
    Frame();
    EXPECT_EQ(frameOfSecond, -1);
    Frame();
    EXPECT_EQ(frameOfSecond, 2);
}

TEST_F(ResourceServiceTest, CancelledLoadsCallNothing) {
    WriteAsset("a.txt", "alpha");
    // Both callbacks record into got, so a cancel reported as a success or as a failure would show
    // up there.
    uint64_t id = res().LoadText(
        "a.txt", [&](auto&, std::string, float, auto&) { got.push_back("ok"); }, RecordFailure(),
        std::string());
    EXPECT_TRUE(res().IsLoading(id));
    EXPECT_TRUE(res().CancelLoad(id));
    Frame();
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(res().IsLoading(id));
    EXPECT_FALSE(res().CancelLoad(id));
}

// In the page a main level's files arrive after the menu: a load of one waits for its part, holding up
// the loads after it so they still complete in request order, and reads the file once it is written.
TEST_F(ResourceServiceTest, ALoadOfAFileStillArrivingWaitsForItWithTheLoadsAfterIt) {
    WriteAsset("menu.txt", "menu");
    const std::string late = res().ResolvePath("level2.txt");
    bool arrived = false;
    // The hook is asked about resolved paths, which is why late comes from ResolvePath. It
    // captures locals by reference, so it has to be taken off before the test returns.
    ResourceService::SetPackageArrival([&](const std::string& file) {
        PackageArrival a;
        a.complete = file != late || arrived;
        a.bytesDone = arrived ? 5 : 2;
        a.bytesTotal = 5;
        return a;
    });
    auto text = [this](const std::string& asset, std::string t, float, const std::any&) {
        got.push_back(asset + " " + t);
    };
    res().LoadText("menu.txt", text, RecordFailure(), std::string("u1"));
    res().LoadText("level2.txt", text, RecordFailure(), std::string("u2"));
    // Cancelled while it waits in the middle of the queue: it must neither report nor hold back
    // u4. The final got therefore names level2.txt once.
    uint64_t cancelled = res().LoadText("level2.txt", text, RecordFailure(), std::string("u3"));
    res().LoadText("menu.txt", text, RecordFailure(), std::string("u4"));
    res().CancelLoad(cancelled);
    for (int i = 0; i < 3; ++i)
        Frame();
    // The file of u4 is on disk, but its load stays behind the one waiting for level2.txt. Nor has
    // the absent file been reported as a failure after three frames.
    EXPECT_EQ(got, std::vector<std::string>{"menu.txt menu"});
    EXPECT_EQ(res().ArrivingFile(), late);
    EXPECT_EQ(ResourceService::PackageArrivalState(late).bytesDone, 2);
    WriteAsset("level2.txt", "garden");  // the page writes the part's files, then says it is complete
    arrived = true;
    Frame();
    ResourceService::SetPackageArrival(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"menu.txt menu", "level2.txt garden", "menu.txt menu"}));
    EXPECT_TRUE(res().ArrivingFile().empty());
    EXPECT_TRUE(ResourceService::PackageArrivalState(late).complete) << "none set: all is here";
}

TEST_F(ResourceServiceTest, PrefabsBuildAFreshTreeEveryTimeAndBadOnesFail) {
    WriteAsset("Prefabs/Entity/Box.prefab", "Box\nchild Lid");
    WriteAsset("Prefabs/Entity/Bad.prefab", "Bad\nNoSuchComponent");
    // Keeps both trees alive, so that different addresses prove two trees; a freed one could pass
    // its address on to the next.
    std::vector<std::unique_ptr<Node>> trees;
    auto keep = [&](const std::string&, std::unique_ptr<Node> t, float, const std::any&) {
        trees.push_back(std::move(t));
    };
    res().LoadPrefab("Prefabs/Entity/Box.prefab", keep, RecordFailure(), std::string("a"));
    res().LoadPrefab("Prefabs/Entity/Box.prefab", keep, RecordFailure(), std::string("b"));
    res().LoadPrefab("Prefabs/Entity/Bad.prefab", keep, RecordFailure(), std::string("c"));
    Frame();
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_NE(trees[0].get(), trees[1].get());
    EXPECT_EQ(trees[1]->Find("Lid")->Name(), "Lid");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("fail AssetError Prefabs/Entity/Bad.prefab c"), std::string::npos) << got[0];
    EXPECT_NE(got[0].find("NoSuchComponent"), std::string::npos) << got[0];
}

TEST_F(ResourceServiceTest, UpdatedFilesInTheInstalledSetWinOverPackedOnes) {
    // The installed update's folder is the engine's overlay (ResourceUpdateTest installs real ones).
    test::TempDir updates;
    engine->SetAssetOverlay(updates.Str());
    WriteAsset("Config/GameConfig.txt", "packed");
    updates.Write("Config/GameConfig.txt", "updated");
    EXPECT_EQ(res().ResolvePath("Assets/MainGame/Config/GameConfig.txt"),
              (updates.Path() / "Config/GameConfig.txt").string());
    // The backslash is read as a separator. X.txt is in neither folder and still gets its package
    // path: ResolvePath does not tell whether a file exists, HasAsset does.
    EXPECT_EQ(res().ResolvePath("DataTable\\X.txt"), (assets.Path() / "DataTable/X.txt").string());
    EXPECT_TRUE(res().HasAsset("Config/GameConfig.txt"));
    EXPECT_FALSE(res().HasAsset("Config/Nope.txt"));
}

TEST_F(ResourceServiceTest, VersionListRoundTripsAndDrivesTheVersionCheck) {
    WriteAsset("DataTable/A.txt", "abc");
    WriteAsset("GameRes/AudioClip/b.wav", "RIFF");
    std::string error;
    ResourceVersionList list = ResourceVersionList::Scan(assets.Str(), 3, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(list.resources.size(), 2u);
    EXPECT_EQ(list.resources[0].name, "DataTable/A.txt");
    EXPECT_EQ(list.resources[0].length, 3);
    EXPECT_EQ(list.resources[0].hashCode, 0x352441C2u) << "CRC-32 of \"abc\"";
    ResourceVersionList::Digest d = list.ComputeDigest();
    EXPECT_GT(d.length, 0);
    EXPECT_GT(d.zipLength, 0);
    WriteAsset(ResourceVersionList::kFileName, list.ToJson());

    bool done = false;
    res().InitResources([&] { done = true; });
    EXPECT_FALSE(done);
    Frame();
    ASSERT_TRUE(done);
    ASSERT_TRUE(res().HasVersionList());
    EXPECT_NE(res().VersionList().Find("GameRes/AudioClip/b.wav"), nullptr);
    // The list was scanned as version 3, so asking for 3 finds it current and asking for 4 calls
    // for an update.
    EXPECT_EQ(res().CheckVersionList(3), CheckVersionListResult::Updated);
    EXPECT_EQ(res().CheckVersionList(4), CheckVersionListResult::NeedUpdate);

    ResourceVersionList bad;
    EXPECT_FALSE(
        bad.FromJson(R"({"InternalResourceVersion":1,"Resources":[{"Name":"x"}]})", "list.json", error));
    EXPECT_NE(error.find("list.json: Resources[0]"), std::string::npos) << error;
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

// The build writes the list after the assets; a stale or partial list would make updates fetch wrongly.
TEST(PackageVersionListTest, TheBuiltListMatchesThePackage) {
    std::string root = WW_PACKAGE_DIR;
    std::ifstream in(root + "/" + ResourceVersionList::kFileName, std::ios::binary);
    if (!in) GTEST_SKIP() << "no package built at " << root;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ResourceVersionList built;
    std::string error;
    ASSERT_TRUE(built.FromJson(text, "GameResourceVersion.json", error)) << error;
    // Scanned under the built list's own version, so that only the files are compared. The folder
    // already holds the list file, which the scan must leave out for the sizes to agree.
    ResourceVersionList now = ResourceVersionList::Scan(root, built.internalResourceVersion, error);
    ASSERT_EQ(built.resources.size(), now.resources.size());
    // Entries are paired by position, so a list with the right files in another order fails too.
    for (size_t i = 0; i < now.resources.size(); ++i) {
        EXPECT_EQ(built.resources[i].name, now.resources[i].name);
        EXPECT_EQ(built.resources[i].length, now.resources[i].length) << now.resources[i].name;
        EXPECT_EQ(built.resources[i].hashCode, now.resources[i].hashCode) << now.resources[i].name;
    }
}

}  // namespace
}  // namespace ww
