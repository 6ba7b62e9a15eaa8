// streamer-lint's graph pictures as an author asks for them: an SVG of one
// story through Graphviz, greyed by a coverage report, DOT for any other
// file name, and one clear line with exit code 1 when it cannot draw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestFolder.h"

#ifdef STREAMER_LINT_PROGRAM
namespace {

using testing_support::ReadFileText;

bool DotInstalled() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

class LintGraphTest : public ::testing::Test {
protected:
  // Two small stories of the test data, so each run checks little.
  LintGraphTest() : folder(testing_support::FreshTestFolder("lint-")) {
    std::filesystem::create_directories(folder / "content/stories");
    for (const char* story : {"recursive.json", "answers.json"})
      std::filesystem::copy_file(std::string(STREAMER_TEST_DATA_DIR) + "/story/" + story,
                                 folder / "content/stories" / story);
  }

  struct Run {
    int code = -1;
    std::string err;
  };
  // The checker on the two stories with `args` (and `env` before it).
  Run Lint(const std::string& args, const std::string& env = "") const {
    const auto err = folder / "stderr.txt";
    const std::string command = "env " + env + " '" STREAMER_LINT_PROGRAM "' '" + (folder / "content").string() + "' " +
        args + " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(err)};
  }
  std::string In(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

TEST_F(LintGraphTest, OneStoryAsDotAndAsAGreyedPicture) {
  ASSERT_EQ(Lint("--graph '" + In("all.dot") + "' --story recursive").code, 0);
  const std::string dot = ReadFileText(In("all.dot"));
  EXPECT_EQ(dot.rfind("digraph stories {", 0), 0u);
  EXPECT_NE(dot.find("label=\"recursive\""), std::string::npos);
  EXPECT_EQ(dot.find("\"answers/"), std::string::npos) << "one story only";

  std::ofstream(In("coverage.json")) << R"({"stories": [{"story": "recursive", "events": {"door": 1}}]})";
  if (!DotInstalled()) GTEST_SKIP() << "Graphviz is not installed (tools/install-deps.sh installs it)";
  const Run run =
      Lint("--graph '" + In("recursive.svg") + "' --story recursive --coverage '" + In("coverage.json") + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string svg = ReadFileText(In("recursive.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#eeeeee\""), std::string::npos) << "events the report never reached are grey";
}

TEST_F(LintGraphTest, WhatCannotBeDrawnIsOneLineAndExitCode1) {
  std::ofstream(In("broken.json")) << "{\"stories\": [";
  const struct {
    std::string args, env, message;
  } cases[] = {
      {"--graph '" + In("g.svg") + "' --story nope", "", "streamer-lint: error: no story 'nope' to draw\n"},
      {"--graph '" + In("g.svg") + "' --coverage '" + In("broken.json") + "'", "",
       In("broken.json") + ": error: not a coverage report: the file is not JSON\n"},
      {"--graph '" + In("g.svg") + "'", "PATH=/nonexistent",
       In("g.svg") +
           ": error: the Graphviz program 'dot' is not installed (on Debian: apt-get install graphviz); a "
           "graph file not ending in .svg is written as DOT without it\n"},
  };
  for (const auto& c : cases) {
    const Run run = Lint(c.args, c.env);
    EXPECT_EQ(run.code, 1) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_FALSE(std::filesystem::exists(In("g.svg"))) << c.args << ": no picture, not even an empty one";
  }
}

// As the game's: a command line it cannot follow exits 2 with one line
// saying why, apart from content with errors (1).
TEST_F(LintGraphTest, ABadCommandLineIsExitCode2) {
  for (const char* args : {"--no-such-option", "--format yaml", "--story recursive", "a b c"}) {
    const Run run = Lint(args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(run.err.rfind("streamer-lint: ", 0), 0u) << args << ": " << run.err;
  }
  EXPECT_EQ(Lint("--help").code, 0);
}

} // namespace
#endif
