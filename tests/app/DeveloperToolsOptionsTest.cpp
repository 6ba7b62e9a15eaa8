// The developer panel and hot reload on the command line: on by default in a
// development build (hot reload only with a window), off in a build for
// players unless asked for, and either way switched by --dev/--no-dev and
// --watch/--no-watch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/AppOptions.h"

namespace {

app::AppOptions Parse(const std::string& args) {
  std::vector<std::string> words{"streamer"};
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  app::AppOptions options;
  EXPECT_EQ(app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options), std::nullopt) << args;
  return options;
}

TEST(DeveloperToolsOptions, DefaultsFollowTheBuildAndTheFlagsWin) {
  const bool dev = app::IsDevelopmentBuild();
  const struct {
    const char* args;
    bool dev, watch;
  } cases[] = {
      {"", dev, dev},
      {"--headless", dev, false}, // a headless run has no one to see a reload
      {"--headless --watch", dev, true},
      {"--no-dev --no-watch", false, false},
      {"--dev --watch", true, true},
      {"--headless --autoplay --no-dev", false, false},
  };
  for (const auto& c : cases) {
    const app::AppOptions options = Parse(c.args);
    EXPECT_EQ(options.dev, c.dev) << c.args;
    EXPECT_EQ(options.watch, c.watch) << c.args;
  }
}

} // namespace
