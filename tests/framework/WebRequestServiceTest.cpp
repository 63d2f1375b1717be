/*
 * Runs the web request service over real HTTP against a server in the same process, with the tests
 * driving the frames themselves. The fixture's event handlers turn a success or failure into one
 * line of text in a shared list; a test adds requests, runs frames until enough lines are in, then
 * compares them. Answers may come in another order than the requests, so tests with several
 * requests search the list. The last test uses the worker directly, without a server or frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "support/LoopbackServer.h"
#include "WebRequestWorker.h"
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
    server.Get("/slow", [self](const httplib::Request&, httplib::Response& res) {
        self->Hold(2);  // longer than the client waits
        res.set_content("late", "text/plain");
    });
    // A hostile server: answers that never end (as a success or an error), one that trickles a byte at a
    // time, and redirects to its own paths, in a loop and to another port. Each gives up by itself after
    // a few seconds, and once the test ends.
    for (int status : {200, 500}) {
        // `status` is copied into the handler, because the handler runs long after this loop has
        // ended.
        server.Get("/endless/" + std::to_string(status), [self, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // The provider is called again and again until it returns false, which ends the reply;
            // `sink.write` also gives false once the client has hung up.
            res.set_chunked_content_provider("text/plain", [self, until](size_t, httplib::DataSink& sink) {
                // One block already passes a bound of 4096 bytes; a bound of 1048576 bytes is
                // filled by 16 blocks and passed by the 17th.
                static const std::string block(64 * 1024, 'x');
                return !self->Stopping() && std::chrono::steady_clock::now() < until &&
                       sink.write(block.data(), block.size());
            });
        });
    }
    // At one byte per 0.02 s, a bound of 64 bytes is passed by the 65th byte after about 1.3 s,
    // well before the five seconds here run out.
    server.Get("/trickle", [self](const httplib::Request&, httplib::Response& res) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        res.set_chunked_content_provider("text/plain", [self, until](size_t, httplib::DataSink& sink) {
            self->Hold(0.02f);
            return !self->Stopping() && std::chrono::steady_clock::now() < until && sink.write("x", 1);
        });
    });
    server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/version.txt"); });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Same host but another port. Nobody needs to listen there: a client that followed the
    // redirect would report status 0 for a refused connection, not the 302 the test expects.
    server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.1:" + std::to_string(test::LoopbackServer::FreePort()) + "/version.txt");
    });
}

// Records events as "ok ID REPLY USERDATA" or "fail ID [timeout] STATUS USERDATA". User data must
// be a std::string, since the handlers any_cast it and a request with another type would make them
// throw.
class WebRequestServiceTest : public test::FrameworkTest {
protected:
    WebRequestServiceTest() {
        fw->GetEvent().Subscribe<WebRequestSuccessEventArgs>(
            [this](const void*, const WebRequestSuccessEventArgs& e) {
                // `got` has no lock, so the events must arrive on the thread that runs the frames.
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                got.push_back("ok " + std::to_string(e.serialId) + " " + e.Text() + " " +
                              std::any_cast<std::string>(e.userData));
            });
        fw->GetEvent().Subscribe<WebRequestFailureEventArgs>(
            [this](const void*, const WebRequestFailureEventArgs& e) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                // Status 0 stands for no HTTP answer: a request that times out with user data
                // "hang" gives "fail 1 timeout 0 hang".
                got.push_back("fail " + std::to_string(e.serialId) + (e.timedOut ? " timeout " : " ") +
                              std::to_string(e.httpStatus) + " " + std::any_cast<std::string>(e.userData));
            });
    }
    // The client goes first, so the server has no open connection to wait for when it stops.
    ~WebRequestServiceTest() override { fw.reset(); }
    WebRequestService& web() { return fw->GetWebRequest(); }
    // Frames pass far faster than a real request, so the predicate sleeps 5 ms at each check. With
    // 2000 frames that allows roughly ten seconds before it gives up and returns false.
    bool WaitForResults(size_t n) {
        return FramesUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return got.size() >= n;
            },
            2000);
    }
    // Routes just stores this address in its handlers, which use it when a request comes in.
    test::LoopbackServer server{[this](httplib::Server& s) { Routes(s, &server); }};
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> got;
};

TEST_F(WebRequestServiceTest, ASuccessCarriesTheBytesAndUserDataOnALaterFrame) {
    int id = web().AddWebRequest(server.Url("/version.txt"), std::string("mine"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer is in before the first frame
    // No frame has run yet, so an answer that is already in must still be waiting and no event may
    // have fired.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(got[0], "ok " + std::to_string(id) + " {\"InternalResourceVersion\":3} mine");
    EXPECT_FALSE(web().IsPending(id));
}

TEST_F(WebRequestServiceTest, PostSendsTheBody) {
    WebRequestOptions post;
    // Setting the body is what makes this a POST; /echo is registered for POST alone, so a GET
    // would end in a failure.
    post.postData = std::vector<uint8_t>{'h', 'i'};
    web().AddWebRequest(server.Url("/echo"), std::string("p"), post);
    ASSERT_TRUE(WaitForResults(1));
    // The id is 1 because the fixture makes a new framework for each test and this is its first
    // request.
    EXPECT_EQ(got[0], "ok 1 got hi p");
}

TEST_F(WebRequestServiceTest, ErrorsAndHangsEndInFailures) {
    WebRequestOptions quick;
    quick.timeoutSeconds = 0.3f;
    auto start = std::chrono::steady_clock::now();
    int hang = web().AddWebRequest(server.Url("/slow"), std::string("hang"), quick);
    int missing = web().AddWebRequest(server.Url("/nothing-here"), std::string("404"));
    // A port with no listener, so the connection is refused at once instead of timing out.
    int closedPort = test::LoopbackServer::FreePort();
    int refused =
        web().AddWebRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/", std::string("refused"));
    ASSERT_TRUE(WaitForResults(3));
    auto took = std::chrono::steady_clock::now() - start;
    // The server holds its answer for 2 s, so ending sooner shows that the 0.3 s time-out cut the
    // request off.
    EXPECT_LT(took, std::chrono::seconds(2)) << "the hanging request must end at its time-out";
    std::sort(got.begin(), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(hang) + " timeout 0 hang"),
              got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(missing) + " 404 404"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "fail " + std::to_string(refused) + " 0 refused"), got.end());
}

TEST_F(WebRequestServiceTest, AHostileServerMeetsBoundsAndRedirectsStayOnTheServer) {
    struct Case {
        const char* path;
        int64_t maxBytes;  // 0: the service's bound
        std::string expected;
    };
    // The expected ids 1 to 7 follow from adding the cases in this order to a new service; a case
    // put in the middle shifts the ids after it.
    const std::vector<Case> cases = {
        {"/endless/200", 4096, "fail 1 200 /endless/200"},
        {"/endless/200", 0, "fail 2 200 /endless/200"},
        {"/endless/500", 0, "fail 3 500 /endless/500"},
        {"/trickle", 64, "fail 4 200 /trickle"},
        {"/hop", 0, "ok 5 {\"InternalResourceVersion\":3} /hop"},
        {"/loop", 0, "fail 6 302 /loop"},
        {"/elsewhere", 0, "fail 7 302 /elsewhere"},
    };
    std::vector<std::string> logged;
    engine->GetLog().AddSink([&](LogLevel, std::string_view text) { logged.emplace_back(text); });
    auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        WebRequestOptions o;
        o.maxBytes = c.maxBytes;
        // Far above the 4 s checked below, so a request that ends in time was not ended by its
        // time-out.
        o.timeoutSeconds = 10;
        web().AddWebRequest(server.Url(c.path), std::string(c.path), o);
    }
    ASSERT_TRUE(WaitForResults(cases.size()));
    // Also below the 5 s after which the endless and trickling routes stop by themselves, so the
    // client must have ended them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "bounds end them, not the time-out";
    for (const Case& c : cases)
        EXPECT_NE(std::find(got.begin(), got.end(), c.expected), got.end()) << c.expected;
    auto said = [&](const std::string& part) {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(said("/endless/200 failed: the server sent more than the expected 4096 bytes"));
    // A `maxBytes` of 0 gives the service's own bound of 1048576 bytes, which is 1024 * 1024.
    EXPECT_TRUE(said("/endless/200 failed: the server sent more than the expected 1048576 bytes"));
    // An error reply is cut at 4096 bytes even though this request had the larger default bound.
    EXPECT_TRUE(said("/endless/500 failed: HTTP status 500 with more than 4096 bytes of reply"));
    EXPECT_TRUE(said("more than 5 redirects"));
    EXPECT_TRUE(said("which is not the server asked (http://127.0.0.1:" + std::to_string(server.port) + ")"));
}

TEST_F(WebRequestServiceTest, ARemovedRequestFiresNothing) {
    int id = web().AddWebRequest(server.Url("/version.txt"), std::string("x"));
    // Removed before any frame has run, so no event can have fired yet; the second removal finds
    // nothing and returns false.
    EXPECT_TRUE(web().RemoveWebRequest(id));
    EXPECT_FALSE(web().RemoveWebRequest(id));
    // This later request serves as a marker: once its result is in, the removed one has had its
    // chance to report, and five more frames catch a late event.
    web().AddWebRequest(server.Url("/version.txt"), std::string("y"));
    ASSERT_TRUE(WaitForResults(1));
    Frames(5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find(" y"), std::string::npos);
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

// libcurl is loaded with the first request; a library that cannot be loaded fails that request (and every
// later one) with the reason, instead of stopping the game.
TEST(WebRequestWorkerTest, AMissingLibraryFailsEachRequestWithTheReason) {
    WebRequestWorker worker({"libww-no-such-curl.so.9"});
    EXPECT_FALSE(worker.Started()) << "nothing is loaded before the first request";
    // Two requests, to show that the second fails with the same reason as the first and not just
    // the one that tried to load the library.
    for (int id : {1, 2}) {
        WebJob job;
        job.serialId = id;
        job.uri = "http://127.0.0.1:9/";
        worker.Add(job);
    }
    // Taken without waiting, so both failures must be ready as soon as the requests have been
    // added.
    std::vector<WebResult> results = worker.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    for (const WebResult& r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("libww-no-such-curl.so.9"), std::string::npos) << r.error;
    }
    EXPECT_FALSE(worker.Started());
}

}  // namespace
}  // namespace ww
