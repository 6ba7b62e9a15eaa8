#pragma once
// Puts save tables on disk from a worker thread, so a save costs the frame
// only a copy of the table.
//
// Requests are written one at a time, in the order they were made. A request
// made while an earlier one still waits its turn replaces it: only the newest
// table is written, since it holds everything the older one did. Each write
// is SaveFile::WriteReplacing (temporary file, flush, backup, rename), so a
// crash mid-write still leaves a whole file.
//
// The worker never logs: what each write did comes back as lines for the
// main thread to log (TakeOutcomes). The destructor waits for the last write.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/SaveFormat.h"
#include "game/core/SaveTable.h"

namespace game {

class SaveWriter {
public:
  // Replaces the file at `path` with `bytes` (keeping the old one as the
  // backup when asked); false with `error` when the file was left as it was.
  using Disk = std::function<bool(const std::string& path, std::span<const std::uint8_t> bytes, bool keepBackup,
                                  std::string& error)>;

  struct Request {
    std::string path;
    SaveTable table;
    SaveFormat format = SaveFormat::JSON;
    bool keepBackup = false;            // the file on disk is known whole, so it may become the backup
    std::vector<std::string> keepAside; // files read in part or not at all: moved aside, never written over
  };
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  struct Outcome {
    bool ok = false;
    std::string error; // why the write failed
    std::vector<Line> lines;
  };

  SaveWriter();
  explicit SaveWriter(Disk disk);
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Only while nothing is being written.
  void SetDisk(Disk disk);
  // Queues `request`, replacing one that has not started yet.
  void Submit(Request request);
  // Returns once every request made so far is on disk (or failed).
  void Wait();
  // What the writes finished since the last call did, oldest first.
  std::vector<Outcome> TakeOutcomes();

private:
  struct Job {
    Request request;
    bool afterEarlierWrite = false; // an unreported write came before it
  };
  void Run();
  void WriteQueued(std::unique_lock<std::mutex>& lock); // until nothing is queued; called holding `lock`
  Outcome Write(Job& job);

  Disk disk_;
  std::mutex mutex_;
  std::condition_variable wake_; // a job came or the writer stops
  std::condition_variable idle_; // nothing queued or running
  std::optional<Job> queued_;
  bool running_ = false;
  bool stopping_ = false;
  bool inline_ = false;                  // no worker could be started: Submit writes before it returns
  std::size_t submittedSinceReport_ = 0; // the main thread has not heard how these went
  std::vector<Outcome> outcomes_;
  std::thread thread_; // started with the first request
  // Worker-only: what the last write left on disk, and files still to move aside.
  std::string lastGoodPath_;
  std::vector<std::string> keepAside_;
};

} // namespace game
