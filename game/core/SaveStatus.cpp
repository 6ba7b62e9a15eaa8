#include "game/core/SaveStatus.h"

#include <filesystem>

#include "engine/core/Engine.h"

namespace game {

SaveStatus* SaveStatus::Find() {
  eng::Engine* engine = eng::Engine::TryCurrent();
  if (!engine) return nullptr;
  // No module is made while the engine shuts down; the program makes this one at start.
  return engine->quitting() ? engine->FindModule<SaveStatus>() : &engine->Module<SaveStatus>();
}

void SaveStatus::ReportUnreadable(bool fromBackup, std::string keptCopy) {
  unreadable_ = true;
  unreadableShown_ = false;
  fromBackup_ = fromBackup;
  keptCopy_ = std::move(keptCopy);
  OnChanged.Raise();
}

void SaveStatus::ReportWrite(bool ok, std::string error) {
  lastWriteFailed_ = !ok;
  if (ok) return;
  const bool first = !writeFailed_;
  writeFailed_ = true;
  writeError_ = std::move(error);
  if (first) OnChanged.Raise(); // one notice a run: every state change writes
}

std::string SaveStatus::TakeNotice() {
  std::string notice;
  if (unreadable_ && !unreadableShown_) {
    unreadableShown_ = true;
    if (fromBackup_) {
      notice = "Your last save could not be read, so the game went back to the copy kept before it.";
    } else {
      notice = "Your save could not be read, so a new game has started.";
      // The save service moves the unreadable file aside before it writes the new game.
      notice += keptCopy_.empty()
          ? std::string(" The old file is kept beside it in the data folder.")
          : " The old file is kept as " + std::filesystem::path(keptCopy_).filename().string() + ".";
    }
  }
  if (writeFailed_ && !writeFailureShown_) {
    writeFailureShown_ = true;
    if (!notice.empty()) notice += "\n\n";
    notice += "Your progress cannot be saved: " + writeError_ + ".";
  }
  return notice;
}

} // namespace game
