/*
 * Runs the web request service against a real HTTP server on this machine. Requests are answered
 * in the background, but their results arrive as events while frames run; the fixture turns each
 * event into one text line in got, and the tests compare those lines. A test therefore adds
 * requests, runs frames until enough lines are in, and then checks them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "support/LoopbackServer.h"
#include "framework/FrameworkEvents.h"
#include "framework/WebRequestService.h"

namespace ww {
namespace {

// The server of these tests: a version file, an echo and an answer that comes too late.
void Routes(httplib::Server& server, const test::LoopbackServer* self) {
    server.Get("/version.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"InternalResourceVersion":3})", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got " + req.body, "text/plain");
    });
    // The handler keeps the server's address because it needs its Hold, which is called only once
    // a request arrives.
    server.Get("/slow", [self](const httplib::Request&, httplib::Response& res) {
        self->Hold(2);  // longer than the client waits
        res.set_content("late", "text/plain");
    });
}

class WebRequestServiceTest : public test::FrameworkTest {
protected:
    WebRequestServiceTest() {
        fw->GetEvent().Subscribe<WebRequestSuccessEventArgs>(
            [this](const void*, const WebRequestSuccessEventArgs& e) {
                // Handlers must run on the thread that runs the frames, so they may touch got
                // without a lock.
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                got.push_back("ok " + std::to_string(e.serialId) + " " + e.Text() + " " +
                              std::any_cast<std::string>(e.userData));
            });
        fw->GetEvent().Subscribe<WebRequestFailureEventArgs>(
            [this](const void*, const WebRequestFailureEventArgs& e) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                // A request that times out gives, for example, "fail 1 timeout 0 hang": the id,
                // the mark, the HTTP status and the user data. The cast throws unless that user
                // data is a std::string.
                got.push_back("fail " + std::to_string(e.serialId) + (e.timedOut ? " timeout " : " ") +
                              std::to_string(e.httpStatus) + " " + std::any_cast<std::string>(e.userData));
            });
    }
    // The client goes first, so the server has no open connection to wait for when it stops.
    ~WebRequestServiceTest() override { fw.reset(); }
    WebRequestService& web() { return fw->GetWebRequest(); }
    // Frames run far faster than a network answer comes, so each check sleeps 5 ms first. With a
    // limit of 2000 frames that allows about ten seconds before it gives up and returns false.
    bool WaitForResults(size_t n) {
        return FramesUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return got.size() >= n;
            },
            2000);
    }
    test::LoopbackServer server{[this](httplib::Server& s) { Routes(s, &server); }};
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> got;
};

TEST_F(WebRequestServiceTest, ASuccessCarriesTheBytesAndUserDataOnALaterFrame) {
    int id = web().AddWebRequest(server.Url("/version.txt"), std::string("mine"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer is in before the first frame
    // No frame has run yet, so even a finished request must not have reported.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(got[0], "ok " + std::to_string(id) + " {\"InternalResourceVersion\":3} mine");
    EXPECT_FALSE(web().IsPending(id));
}

TEST_F(WebRequestServiceTest, PostSendsTheBody) {
    WebRequestOptions post;
    post.postData = std::vector<uint8_t>{'h', 'i'};
    web().AddWebRequest(server.Url("/echo"), std::string("p"), post);
    ASSERT_TRUE(WaitForResults(1));
    // The id is 1 because this is the first request of a fresh framework.
    EXPECT_EQ(got[0], "ok 1 got hi p");
}

TEST_F(WebRequestServiceTest, ErrorsAndHangsEndInFailures) {
    WebRequestOptions quick;
    // Well below the 2 given to Hold by the slow route, so the client gives up first.
    quick.timeoutSeconds = 0.3f;
    auto start = std::chrono::steady_clock::now();
    int hang = web().AddWebRequest(server.Url("/slow"), std::string("hang"), quick);
    int missing = web().AddWebRequest(server.Url("/nothing-here"), std::string("404"));
    // A port with no listener, so that the connection is refused.
    int closedPort = test::LoopbackServer::FreePort();
    int refused =
        web().AddWebRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/", std::string("refused"));
    ASSERT_TRUE(WaitForResults(3));
    auto took = std::chrono::steady_clock::now() - start;
    // The clock covers all three requests, so one that waited for the slow answer would push it
    // past this bound.
    EXPECT_LT(took, std::chrono::seconds(2)) << "the hanging request must end at its time-out";
    std::sort(got.begin(), got.end());
    // The requests may end in any order, so each line is searched for and not expected at a fixed
    // place. Status 0 means that no HTTP answer came, as with the time-out and the refused
    // connection; the missing page has a real 404.
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(hang) + " timeout 0 hang"),
              got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(missing) + " 404 404"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(refused) + " 0 refused"), got.end());
}

TEST_F(WebRequestServiceTest, ARemovedRequestFiresNothing) {
    int id = web().AddWebRequest(server.Url("/version.txt"), std::string("x"));
    EXPECT_TRUE(web().RemoveWebRequest(id));
    // The first removal took the request out, so a second finds nothing.
    EXPECT_FALSE(web().RemoveWebRequest(id));
    web().AddWebRequest(server.Url("/version.txt"), std::string("y"));
    ASSERT_TRUE(WaitForResults(1));
    // One result is already in; the extra frames give the removed request time to show up wrongly.
    Frames(5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find(" y"), std::string::npos);
}

}  // namespace
}  // namespace ww
