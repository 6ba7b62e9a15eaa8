#pragma once
// What happened to the save file in this run, as the player needs to hear it:
// the save service reports here, the save notice shows it, and the program
// ends a run that could not keep the player's progress with a failing exit
// code. One per engine (`engine.Module<SaveStatus>()`), so it outlives every
// scene and is still there after the game has quit.
#include <string>

#include "engine/core/Event.h"

namespace eng {
class Engine;
}

namespace game {

class SaveStatus {
public:
  explicit SaveStatus(eng::Engine&) {}
  static SaveStatus* Find(); // the current engine's, null without an engine

  // ---- The save service's side ----
  // Save.dat could not be read. `fromBackup`: the backup was read instead, so
  // the player goes on from the copy before it. `keptCopy`: where the
  // unreadable file was set aside before anything overwrote it (empty when
  // it was not).
  void ReportUnreadable(bool fromBackup, std::string keptCopy);
  void ReportWrite(bool ok, std::string error = {}); ///< every write of the file, in order

  // ---- Readers ----
  bool unreadable() const { return unreadable_; }
  bool restoredFromBackup() const { return fromBackup_; }
  const std::string& keptCopy() const { return keptCopy_; }
  bool writeFailed() const { return writeFailed_; }         ///< some write of this run failed
  bool lastWriteFailed() const { return lastWriteFailed_; } ///< the newest progress is not on disk
  const std::string& writeError() const { return writeError_; }

  // The short notice for the player about everything reported so far and
  // not yet shown (empty when there is nothing new), marking it shown.
  std::string TakeNotice();
  eng::Event<> OnChanged; ///< raised after a report that gives the player something new to read

private:
  bool unreadable_ = false, fromBackup_ = false, unreadableShown_ = false;
  bool writeFailed_ = false, lastWriteFailed_ = false, writeFailureShown_ = false;
  std::string keptCopy_, writeError_;
};

} // namespace game
