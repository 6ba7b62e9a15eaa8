// Saves written off the main thread: what reaches the disk, and who waits.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "CoreTest.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveService.h"
#include "game/core/SaveStatus.h"
#include "game/core/SaveTable.h"

using game::SaveService;

namespace {

// A slow disk the test controls: every write waits at the gate until the
// test opens it, then goes to the real file. The first `failing` writes fail
// at once instead, as a full disk would. Records which progress value each
// write carried.
class GatedDisk {
public:
  explicit GatedDisk(std::size_t failing = 0) : failing_(failing) {}
  game::SaveWriter::Disk Disk() {
    return [this](const std::string& path, std::span<const std::uint8_t> bytes, bool keepBackup, std::string& error) {
      {
        std::unique_lock lock(mutex_);
        const auto decoded = game::DecodeSaveTable(bytes, game::SaveFormat::JSON);
        const auto it = decoded.table.find("Pelno.Progress");
        written_.push_back(it == decoded.table.end() ? -1 : std::get<int>(it->second));
        changed_.notify_all();
        if (written_.size() <= failing_) {
          error = "the disk is full";
          return false;
        }
        changed_.wait(lock, [this] { return open_; });
      }
      const bool ok = game::SaveFile::WriteReplacing(path, bytes, keepBackup, error);
      std::lock_guard lock(mutex_);
      ++finished_;
      return ok;
    };
  }
  // Returns once `count` writes have reached the gate.
  void WaitForWrites(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_.size() >= count; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<int> Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  std::size_t Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
  }

private:
  std::size_t failing_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  std::vector<int> written_;
  std::size_t finished_ = 0;
};

class SaveWriterTest : public game_tests::CoreTest {
protected:
  int FileProgress() {
    const std::string text = ReadText(SavePath());
    const auto result = game::DecodeSaveTable(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), game::SaveFormat::JSON);
    EXPECT_TRUE(result.ok()) << result.error;
    const auto it = result.table.find("Pelno.Progress");
    return it == result.table.end() ? -1 : std::get<int>(it->second);
  }
  void RequestProgress(SaveService& save, int progress) {
    save.Set("Pelno.Progress", progress);
    save.RequestWrite();
  }
};

} // namespace

TEST_F(SaveWriterTest, RequestsDuringASlowWriteCollapseIntoTheNewestTable) {
  GatedDisk disk;
  auto* save = Add<SaveService>();
  save->UseDisk(disk.Disk());
  RequestProgress(*save, 1);
  disk.WaitForWrites(1); // held at the gate
  for (int progress = 2; progress <= 5; ++progress) RequestProgress(*save, progress);
  disk.Open();
  save->WaitForWrites();
  EXPECT_EQ(disk.Written(), (std::vector<int>{1, 5}));
  EXPECT_EQ(FileProgress(), 5);
  EXPECT_EQ(CountContaining("Writing save data to disk..."), 2);
  // The first write made the file whole, so the second kept it as the backup.
  EXPECT_TRUE(game::SaveFile::Exists(SavePath() + ".bak"));
}

TEST_F(SaveWriterTest, AFailedWriteReachesTheLogAndThePlayerOnTheNextFrame) {
  GatedDisk disk(1);
  auto* save = Add<SaveService>();
  save->UseDisk(disk.Disk());
  RequestProgress(*save, 1); // fails
  disk.WaitForWrites(1);
  RequestProgress(*save, 2);
  disk.WaitForWrites(2); // held at the gate, so the failure is already told back
  RunFrames(1);          // the request or this frame logs it, whichever saw it first
  EXPECT_EQ(CountContaining("Writing error: the disk is full"), 1);
  const auto* status = game::SaveStatus::Find();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->lastWriteFailed());
  EXPECT_EQ(status->writeError(), "the disk is full");
  disk.Open();
  save->WaitForWrites();
  EXPECT_FALSE(status->lastWriteFailed());
  EXPECT_TRUE(status->writeFailed());
  EXPECT_EQ(FileProgress(), 2);
}

// Going to the background and quitting may be the last thing the game does:
// they return only once the newest table is on disk.
class SaveLeavingTest : public SaveWriterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveLeavingTest, WaitsForTheLastWrite) {
  GatedDisk disk;
  auto* save = Add<SaveService>();
  save->UseDisk(disk.Disk());
  RequestProgress(*save, 1);
  disk.WaitForWrites(1);
  save->Set("Pelno.Progress", 2); // written by the leaving itself
  std::thread opener([&disk] { disk.Open(); });
  if (GetParam()) engine.Quit();
  else engine.SetApplicationPaused(true);
  const std::size_t finished = disk.Finished();
  opener.join();
  EXPECT_EQ(finished, 2u);
  EXPECT_EQ(disk.Written(), (std::vector<int>{1, 2}));
  EXPECT_EQ(FileProgress(), 2);
}

INSTANTIATE_TEST_SUITE_P(PauseAndQuit, SaveLeavingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Quit" : "Pause"; });
