// Remote configuration against a real HTTP server on 127.0.0.1. The
// completion timer runs on frame time, so a test steps frames past it in a
// moment; only the real server's replies are waited for, each with a bound,
// and always on the reply itself, never on how long it usually takes.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "PublisherTest.h"
#include "game/publisher/PelnoFrameworkHandler.h"
#include "game/publisher/RemoteConfigCache.h"

namespace {

using namespace std::chrono_literals;
using game::PelnoFramework;
using game::PelnoFrameworkHandler;
using publisher_test::LocalHttpServer;

constexpr auto kBound = 5s; // the most any test waits for the real server

class RemoteConfigHttpTest : public publisher_test::PublisherTest {
protected:
  PelnoFrameworkHandler* Start(const std::string& url) {
    settings().remoteConfigUrl = url;
    PelnoFramework::AnswerConsent(false);
    auto* handler = Make("Publisher")->AddComponent<PelnoFrameworkHandler>();
    RunFrames(1); // first active: the fetch starts
    return handler;
  }
  // Waits (bounded) for the worker, then lets the main thread take the
  // reply; a reply that came at once was taken in the first frame already.
  void AwaitReply(PelnoFrameworkHandler* handler) {
    if (auto* fetch = handler->pendingFetch()) {
      ASSERT_TRUE(fetch->WaitDone(kBound));
    }
    RunFrames(1);
    ASSERT_EQ(handler->pendingFetch(), nullptr);
  }
  // Steps frames until start-up's remote configuration is done, bounded by
  // the wall clock (for a timer that counts it).
  void AwaitRemoteConfig(PelnoFrameworkHandler* handler) {
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!handler->remoteConfigDone() && std::chrono::steady_clock::now() < end) {
      if (auto* fetch = handler->pendingFetch()) fetch->WaitDone(10ms);
      RunFrames(1);
    }
    ASSERT_TRUE(handler->remoteConfigDone());
  }
  static std::string UnusedUrl() {
    // A port that was free a moment ago: nothing listens there.
    const int port = [] {
      LocalHttpServer probe("");
      return std::stoi(probe.url().substr(17, 5));
    }();
    return "http://127.0.0.1:" + std::to_string(port) + "/config";
  }
};

TEST_F(RemoteConfigHttpTest, AGoodReplyCompletesStartUpAndIsKept) {
  LocalHttpServer server(R"({"visible_upgrade_count": 6, "has_ad_on_dialog_event": false})");
  auto* handler = Start(server.url());
  AwaitReply(handler);
  EXPECT_TRUE(handler->completedByFetch());
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 6);
  EXPECT_FALSE(PelnoFramework::Settings().hasAdOnDialogEvent);
  EXPECT_TRUE(FileExists(game::RemoteConfigCache::kFileName));
  RunFor(4.1);
  EXPECT_TRUE(log.Contains("Completed by Timeout but Game is already fetched!"));
  EXPECT_FALSE(log.Contains("Completed by Fetch but Game is already started!"));
}

TEST_F(RemoteConfigHttpTest, AReplySlowerThanTheTimerChangesNothing) {
  LocalHttpServer server(R"({"visible_upgrade_count": 6})", 200, 1500ms);
  auto* handler = Start(server.url());
  RunFor(3.9);
  EXPECT_FALSE(handler->remoteConfigDone());
  RunFor(0.2);
  ASSERT_TRUE(handler->remoteConfigDone());
  EXPECT_FALSE(handler->completedByFetch());
  AwaitReply(handler);
  EXPECT_TRUE(log.Contains("Completed by Fetch but Game is already started!"));
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 3);
  EXPECT_FALSE(FileExists(game::RemoteConfigCache::kFileName));
}

TEST_F(RemoteConfigHttpTest, ABadReplyLogsAnErrorAndCompletesAtOnceWithDefaults) {
  struct Case {
    std::string body;
    int status;
    int maxBytes;
    const char* error;
  };
  const Case cases[] = {
      {R"({"visible_upgrade_count": )", 200, 65536, "not valid JSON"},
      {R"({"visible_upgrade_count": "six"})", 200, 65536, "visible_upgrade_count"},
      {R"({"visible_upgrade_count": 6})", 500, 65536, "status 500"},
      {"{\"active_game_setup\": \"" + std::string(4000, 'x') + "\"}", 200, 1024, "larger than 1024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    log.Clear();
    settings().remoteConfigMaxBytes = c.maxBytes;
    LocalHttpServer server(c.body, c.status);
    auto* handler = Start(server.url());
    AwaitReply(handler);
    EXPECT_TRUE(handler->remoteConfigDone()) << "no waiting out the timer after a failure";
    EXPECT_FALSE(handler->completedByFetch());
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
    RunFor(4.1);
    EXPECT_FALSE(log.Contains("already")) << "the timer was stopped";
    EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 3);
    EXPECT_EQ(PelnoFramework::Settings().activeGameSetup, "default");
    EXPECT_FALSE(FileExists(game::RemoteConfigCache::kFileName));
    eng::DestroyImmediate(&handler->object());
  }
}

TEST_F(RemoteConfigHttpTest, NoServerAtAllCompletesAtOnceWithDefaults) {
  auto* handler = Start(UnusedUrl());
  AwaitReply(handler);
  EXPECT_TRUE(log.Contains("Fetch failed"));
  EXPECT_TRUE(handler->remoteConfigDone());
  EXPECT_FALSE(handler->completedByFetch());
  RunFor(4.1);
  EXPECT_FALSE(log.Contains("already"));
}

// Headless frames run far ahead of the clock; there the timer counts real
// seconds, so frames alone never end the wait and a reply has its time.
TEST_F(RemoteConfigHttpTest, OnTheWallClockFramesAloneDoNotOutrunTheFetch) {
  LocalHttpServer server(R"({"visible_upgrade_count": 6})", 200, 300ms);
  PelnoFrameworkHandler::TimeStartUpByWallClock(true);
  auto* handler = Start(server.url());
  RunFor(10); // far past the timer in frame time
  AwaitRemoteConfig(handler);
  EXPECT_TRUE(handler->completedByFetch());
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 6);
}

TEST_F(RemoteConfigHttpTest, OnTheWallClockTheTimerStillEndsASlowFetch) {
  LocalHttpServer server(R"({"visible_upgrade_count": 6})", 200, 1500ms);
  PelnoFrameworkHandler::TimeStartUpByWallClock(true);
  settings().remoteConfigTimeoutSeconds = 0.05f;
  auto* handler = Start(server.url());
  AwaitRemoteConfig(handler);
  EXPECT_FALSE(handler->completedByFetch());
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 3);
}

TEST_F(RemoteConfigHttpTest, TheKeySettingIsSentAsAHeaderAndNeverLogged) {
  LocalHttpServer server("{}");
  settings().remoteConfigApiKey = "s3cr3t-key";
  auto* handler = Start(server.url());
  AwaitReply(handler);
  EXPECT_NE(server.lastRequest().find("X-Api-Key: s3cr3t-key"), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
}

TEST_F(RemoteConfigHttpTest, AKeptReplyYoungerThanTheCachePeriodIsUsedWithoutFetching) {
  struct Case {
    std::int64_t ageSeconds;
    bool used;
  };
  const Case cases[] = {{60, true}, {3 * 3600 - 60, true}, {3 * 3600 + 60, false}, {-3600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ageSeconds);
    PelnoFramework::SetSettings(nullptr);
    game::RemoteConfigCache::Save(folder.string(), R"({"visible_upgrade_count": 8})",
                                  game::RemoteConfigCache::Now() - c.ageSeconds);
    log.Clear();
    auto* handler = Start(UnusedUrl());
    AwaitReply(handler); // the refused fetch, when one was made
    EXPECT_TRUE(handler->remoteConfigDone());
    EXPECT_EQ(handler->completedByFetch(), c.used);
    EXPECT_EQ(log.Contains("Using the kept configuration"), c.used);
    EXPECT_EQ(log.Contains("Fetch failed"), !c.used);
    EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, c.used ? 8 : 3);
    eng::DestroyImmediate(&handler->object());
  }
}

TEST_F(RemoteConfigHttpTest, AKeptReplyTooLargeIsRefusedUnread) {
  { std::ofstream(folder / game::RemoteConfigCache::kFileName) << "{"; }
  std::filesystem::resize_file(folder / game::RemoteConfigCache::kFileName, 40u << 20); // sparse: no disk used
  EXPECT_FALSE(game::RemoteConfigCache::Load(folder.string(), 3600, game::RemoteConfigCache::Now()));
  EXPECT_TRUE(log.Contains("Ignoring a cache larger than"));
}

TEST_F(RemoteConfigHttpTest, AnAddressThatIsNotHttpIsRefusedAndDefaultsApplyAtOnce) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://127.0.0.1/a b"}) {
    log.Clear();
    auto* handler = Start(url);
    EXPECT_TRUE(handler->remoteConfigDone()) << url;
    EXPECT_EQ(handler->pendingFetch(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error) >= 1, true);
    eng::DestroyImmediate(&handler->object());
  }
}

} // namespace
