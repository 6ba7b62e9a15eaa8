/*
 * Checks the text of a log line and which severities get through a configured level. Lines are
 * formatted directly once, then written through the logger and read back from the capture that the
 * fixture holds beside a fresh engine.
 */
#include <regex>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/publisher/PelnoLog.h"

namespace {

using game::PelnoLog;
using game::PelnoLogLevel;

class PelnoLogTest : public ::testing::Test {
protected:
  eng::LogCapture log;
  eng::Engine engine; // the run whose level the tests set
};

TEST_F(PelnoLogTest, FormatsTimeFrameworkTagAndMessage) {
  EXPECT_EQ(PelnoLog::Format("12:00:01.002", "Ads", "shown"), "12:00:01.002 - PelnoFramework/Ads: shown");
  // No level is set first, so the starting level has to let debug lines through.
  PelnoLog::Debug("RemoteConfig", "hello");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(std::regex_match(log.Lines()[0].text,
                               std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d - PelnoFramework/RemoteConfig: hello)")))
      << log.Lines()[0].text;
}

TEST_F(PelnoLogTest, WritesALineOnlyWhenTheConfiguredLevelIsAtLeastItsOwn) {
  struct Case {
    PelnoLogLevel configured;
    bool error, warning, debug;
  };
  const Case cases[] = {
      {PelnoLogLevel::ERROR, true, false, false},
      {PelnoLogLevel::WARNING, true, true, false},
      {PelnoLogLevel::DEBUG, true, true, true},
  };
  for (const auto& c : cases) {
    // The capture keeps lines across rows, so old ones would spoil the counts.
    log.Clear();
    PelnoLog::SetLevel(c.configured);
    PelnoLog::Error("T", "e");
    PelnoLog::Warning("T", "w");
    PelnoLog::Debug("T", "d");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.error ? 1 : 0) << static_cast<int>(c.configured);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.warning ? 1 : 0) << static_cast<int>(c.configured);
    // Debug lines reach the engine's log at Info, so that is the level counted.
    EXPECT_EQ(log.Count(eng::LogLevel::Info), c.debug ? 1 : 0) << static_cast<int>(c.configured);
  }
}

} // namespace
