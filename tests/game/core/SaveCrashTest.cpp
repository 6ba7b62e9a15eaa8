// A game killed at any moment of a save must find a whole save on the next
// start: the newest one or the one before, never an empty or partial file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

#include "CoreTest.h"
#include "engine/core/Random.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveService.h"
#include "game/core/SaveTable.h"
#include "game/core/SaveWriter.h"

namespace {

constexpr int kRounds = 200;

// Every value derives from n, so a file mixing two saves is caught. The
// text makes the file span several disk pages.
game::SaveTable TableFor(int n) {
  return {{"Pelno.Crash.Counter", n},
          {"Pelno.Crash.Half", n * 0.5},
          {"Pelno.Crash.Float", static_cast<float>(n)},
          {"Pelno.Crash.Odd", n % 2 == 1},
          {"Pelno.Crash.Text", std::string(6000, static_cast<char>('a' + n % 26)) + std::to_string(n)}};
}

// The child: saves n = start + 1, start + 2, ... as fast as it can through
// the save worker, as the game does, and reports each save once it is
// complete.
[[noreturn]] void SaveForever(const std::string& path, int start, game::SaveFormat format, int reportFd) {
  game::SaveWriter writer;
  for (int n = start + 1;; ++n) {
    writer.Submit({path, TableFor(n), format, true, {}});
    writer.Wait();
    for (const auto& outcome : writer.TakeOutcomes())
      if (!outcome.ok) _exit(2);
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
}

// A killed process loses nothing the kernel already holds, so flushing to
// the disk plays no part here: a memory-backed folder, when there is one,
// keeps the many flushes from making the test slow.
class SaveCrashTest : public game_tests::CoreTest {
protected:
  SaveCrashTest() {
    if (!std::filesystem::is_directory("/dev/shm")) return;
    memoryDir = std::filesystem::path("/dev/shm") / ("streamer_crash_" + std::to_string(getpid()));
    std::filesystem::create_directories(memoryDir);
    game::SaveService::SetDataFolder(memoryDir.string());
  }
  ~SaveCrashTest() override {
    if (!memoryDir.empty()) std::filesystem::remove_all(memoryDir);
  }
  std::string CrashSavePath() const { return game::SaveService::SavePath(); }
  std::filesystem::path memoryDir;
};

} // namespace

TEST_F(SaveCrashTest, KilledMidSaveTheNextStartReadsTheNewestOrPreviousSave) {
  auto* save = Add<game::SaveService>();
  eng::Random::InitState(2024);
  int last = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto format = eng::Random::Range(0, 2) == 0 ? game::SaveFormat::JSON : game::SaveFormat::Binary;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveForever(CrashSavePath(), last, format, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Let a few saves complete, then kill at a seeded point of the next one.
    int done = last, n = 0;
    for (int wanted = eng::Random::Range(1, 4); wanted > 0 && read(pipeFds[0], &n, sizeof n) == sizeof n; --wanted)
      done = n;
    volatile int spin = eng::Random::Range(0, 300000);
    while (spin > 0) spin = spin - 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    while (read(pipeFds[0], &n, sizeof n) == sizeof n) done = n;
    close(pipeFds[0]);

    log.Clear();
    save->Read();
    EXPECT_FALSE(log.Contains("Reading error")) << log.Lines().back().text;
    const int counter = save->Get("Pelno.Crash.Counter", -1);
    ASSERT_TRUE(counter == done || counter == done + 1) << "read " << counter << ", last complete " << done;
    EXPECT_EQ(save->SaveData(), TableFor(counter));
    last = counter;
  }
}
