// The streamer program as a person runs it from a shell: what it prints
// where, its exit codes, and which folder it plays in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/TestFolder.h"

namespace {

// The result of one finished run. A `code` of -1 means that no ordinary exit code was available.
struct ProgramRun {
  int code = -1;
  std::string out, err;
};

using testing_support::ReadFileText;

// Start blocks until the program ends, with its two streams sent to files in the test's folder and
// read back as text. Exit code 2 is expected for mistakes in the options or the script, 1 for a
// run that began and failed, and 0 for success.
class ProgramTest : public ::testing::Test {
protected:
  ProgramTest() : folder(testing_support::FreshTestFolder("program-")) {}

  // Runs the program with `args` (and `env` before it), from the source tree.
  ProgramRun Start(const std::string& args, const std::string& env = "") const {
    // Both files are reused by the next Start, which truncates them. ProgramRun holds copies of
    // the text, so a test can still compare an earlier run with a later one.
    const auto out = folder / "stdout.txt", err = folder / "stderr.txt";
    // The shell does the `cd`, so the test's own working directory stays as it was, and a failed
    // `cd` keeps the program from starting. Paths are wrapped in single quotes and so may contain
    // spaces but no single quote. `args` and `env` go in as they are: callers quote their own
    // values. The dummy audio driver lets SDL run without a sound device.
    const std::string command = "cd '" STREAMER_SOURCE_DIR "' && env SDL_AUDIODRIVER=dummy " + env + " '" +
        STREAMER_PROGRAM + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // `std::system` returns a wait status, not the exit code, so it has to be unpacked. A program
    // killed beneath the shell usually shows up as 128 plus the signal number, for example 139 for
    // signal 11.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileText(out);
    run.err = ReadFileText(err);
    return run;
  }
  // Different names give the runs of one test separate saves. A folder that already exists is kept
  // with its contents.
  std::string DataDir(const char* name) const {
    const auto dir = folder / name;
    std::filesystem::create_directories(dir);
    return dir.string();
  }

  std::filesystem::path folder;
};

TEST_F(ProgramTest, OptionMistakesGetOneClearLineAndExitCode2) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--frames -5", "streamer: --frames: must be a whole number from 0 to 2147483647, not -5\n"},
      {"--frames abc", "streamer: --frames: 'abc' is not a whole number\n"},
      {"--stories 0", "streamer: --stories: must be a whole number from 1 to 100000, not 0\n"},
      {"--seed x1", "streamer: --seed: 'x1' is not a whole number\n"},
      {"--analytics-consent maybe", "streamer: --analytics-consent: must be true or false, not 'maybe'\n"},
      {"--headless --screenshot x.png",
       "streamer: --screenshot draws the window's picture, so it cannot be combined with --headless\n"},
      {"--window 540by960",
       "streamer: --window: must be the width and height in screen points, as 540x960, not "
       "'540by960'\n"},
      {"--no-such-option", "streamer: The following argument was not expected: --no-such-option\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Start(c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    // Just the first line is compared, newline included, so further help text may follow it.
    // Without any newline, `npos + 1` wraps to 0 and the empty result fails the check.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
}

TEST_F(ProgramTest, ScriptThatCannotBeReadIsRefusedBeforeTheGameStarts) {
  std::ofstream(folder / "bad.script") << "when HomeMenu/Settings tap\njump 3\n";
  const ProgramRun run = Start("--headless --script '" + (folder / "bad.script").string() + "'");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "streamer: --script " + (folder / "bad.script").string() + ": line 2: unknown step 'jump'\n");
}

TEST_F(ProgramTest, SceneThatIsNotInTheBuildFailsAtOnce) {
  const ProgramRun run = Start("--headless --scene scenes/Nope.json --data-dir '" + DataDir("data") + "'");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("error: The scene 'scenes/Nope.json' is not one of the scenes of"), std::string::npos)
      << run.err;
}

TEST_F(ProgramTest, SummaryOnStdoutAndInformationOnlyWhenVerbose) {
  // Ends in a space because each run appends its own quoted folder. The shared seed makes the two
  // runs comparable.
  const std::string args = "--headless --autoplay --stories 1 --seed 1 --data-dir ";
  const ProgramRun quiet = Start(args + "'" + DataDir("quiet") + "'");
  EXPECT_EQ(quiet.code, 0) << quiet.err;
  // Either outcome is accepted: the form of the summary line is under test, not whether the bot
  // wins.
  EXPECT_TRUE(
      std::regex_search(quiet.out, std::regex("^story '[a-z_]+': (won|failed) after [0-9.]+ s, [0-9]+ answers\n")))
      << quiet.out;
  EXPECT_NE(quiet.out.find("Autoplay: 1 of 1 stories played"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.err, "") << "nothing went wrong, so nothing is on stderr";

  // A second folder, so that this run also starts without a save. In the first one it would carry
  // on from the story already played.
  const ProgramRun verbose = Start(args + "'" + DataDir("verbose") + "' --verbose");
  // The same lines but for the speed of the headless run (wall clock and processor time).
  const std::regex speed(
      R"( in [0-9.]+ s \([0-9]+ game seconds a second; [0-9]+ per processor second, [0-9.]+ s of processor time\))");
  // With the timing cut out, the outputs must match exactly, so `--verbose` may change neither the
  // play nor the summary.
  EXPECT_EQ(std::regex_replace(verbose.out, speed, ""), std::regex_replace(quiet.out, speed, ""));
  EXPECT_NE(verbose.err.find("Writing save data to disk...\n"), std::string::npos);
  EXPECT_EQ(verbose.err.find("story '"), std::string::npos) << "summary lines are printed once, on stdout";
}

TEST_F(ProgramTest, AutoplayWithoutDataDirPlaysInAFreshFolderAndSaysSo) {
  const std::string home = DataDir("home");
  // HOME points into the test's folder, and an empty XDG_DATA_HOME counts as unset under the XDG
  // rules. The default save location thus falls inside `home`, whatever the environment of the
  // person running the test.
  const ProgramRun run = Start("--headless --autoplay --stories 1 --seed 1", "HOME='" + home + "' XDG_DATA_HOME=");
  EXPECT_EQ(run.code, 0) << run.err;
  std::smatch said;
  // The path is captured up to the first space, so this relies on a temporary path without spaces.
  ASSERT_TRUE(std::regex_search(run.out, said, std::regex("plays in a fresh folder, ([^ ]+) \\(removed at the end\\)")))
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(said[1].str())) << "the fresh folder is removed";
  EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/streamer/Save.dat")) << "the person's save is untouched";
}

TEST_F(ProgramTest, HeadlessRunThatCouldNotSaveFails) {
  // Opening the stream is enough to create an empty file, which then stands where the program
  // expects a folder.
  std::ofstream(folder / "a-file") << "";
  const ProgramRun run =
      Start("--headless --autoplay --stories 1 --seed 1 --data-dir '" + (folder / "a-file").string() + "'");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("error: Progress could not be saved: "), std::string::npos) << run.err;
}

} // namespace
