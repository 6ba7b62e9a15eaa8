#include "game/core/SaveWriter.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "game/core/SaveFile.h"

namespace game {

SaveWriter::SaveWriter() : SaveWriter(&SaveFile::WriteReplacing) {}

SaveWriter::SaveWriter(Disk disk) : disk_(std::move(disk)) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join(); // the worker drains the queue before it stops
}

void SaveWriter::SetDisk(Disk disk) {
  Wait();
  std::lock_guard lock(mutex_);
  disk_ = std::move(disk);
}

void SaveWriter::Submit(Request request) {
  std::unique_lock lock(mutex_);
  Job job{std::move(request), submittedSinceReport_ > 0};
  if (queued_) {
    // The replaced request's files still have to be moved aside.
    for (std::string& path : queued_->request.keepAside) job.request.keepAside.push_back(std::move(path));
    job.afterEarlierWrite = job.afterEarlierWrite || queued_->afterEarlierWrite;
  }
  queued_ = std::move(job);
  ++submittedSinceReport_;
  if (!thread_.joinable() && !inline_) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      inline_ = true; // a platform without threads: the caller writes, as it did before the worker
    }
  }
  if (inline_) {
    WriteQueued(lock);
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

void SaveWriter::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !queued_ && !running_; });
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes() {
  std::lock_guard lock(mutex_);
  if (!queued_ && !running_) submittedSinceReport_ = 0;
  return std::exchange(outcomes_, {});
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return queued_ || stopping_; });
    if (!queued_) return; // stopping, and nothing left to write
    WriteQueued(lock);
  }
}

void SaveWriter::WriteQueued(std::unique_lock<std::mutex>& lock) {
  while (queued_) {
    Job job = std::move(*queued_);
    queued_.reset();
    running_ = true;
    lock.unlock();
    Outcome outcome = Write(job);
    lock.lock();
    outcomes_.push_back(std::move(outcome));
    running_ = false;
  }
  idle_.notify_all();
}

SaveWriter::Outcome SaveWriter::Write(Job& job) {
  Outcome out;
  const Request& request = job.request;
  if (const std::string moved = SaveFile::MoveStrayFolders(request.path); !moved.empty())
    out.lines.push_back({eng::LogLevel::Error, "Writing error: " + moved});
  for (const std::string& path : request.keepAside)
    if (std::find(keepAside_.begin(), keepAside_.end(), path) == keepAside_.end()) keepAside_.push_back(path);

  std::string error;
  bool ok = true;
  // A file the game could not read whole may still hold the player's
  // progress for someone to recover: it is moved aside, never written over.
  while (ok && !keepAside_.empty()) {
    const std::string& path = keepAside_.back();
    if (SaveFile::Exists(path)) {
      const auto aside = SaveFile::KeepAside(path, error);
      if (!aside) {
        ok = false;
        break;
      }
      out.lines.push_back({eng::LogLevel::Warning, "Kept the save file that could not be read as " + *aside});
    }
    keepAside_.pop_back();
  }
  // An earlier write the main thread has not heard of yet made the file whole too.
  const bool keepBackup = request.keepBackup || (job.afterEarlierWrite && lastGoodPath_ == request.path);
  try {
    if (ok) ok = disk_(request.path, EncodeSaveTable(request.table, request.format), keepBackup, error);
  } catch (const std::exception& e) {
    ok = false;
    error = e.what();
  }
  out.ok = ok;
  if (ok) {
    lastGoodPath_ = request.path;
    out.lines.push_back({eng::LogLevel::Info, "Writing save data to disk..."});
  } else {
    lastGoodPath_.clear();
    out.error = error;
    out.lines.push_back({eng::LogLevel::Error, "Writing error: " + error});
  }
  return out;
}

} // namespace game
