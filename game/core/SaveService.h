#pragma once
// The save table and the save file.
//
// The table maps text keys to typed values (bool, int, float, double, text).
// Services and other savable objects keep their SAVED_AS fields in it;
// code also stores single values under keys it builds (Set/Get). The whole
// table lives in one file, "Save.dat" in the data folder, as JSON or CBOR
// (PelnoSettings::saveFormat).
//
// When the file is touched: read when the table is first needed, on return
// from the background (then every known object reloads its fields); written
// on every game-state change and when the application goes to the
// background. Set never writes.
//
// Writing happens on a worker thread (SaveWriter): a game-state change only
// hands a copy of the table over, and requests that pile up while the disk
// is slow collapse into the newest table. Going to the background, quitting,
// reading the file and destroying the service wait for the last write; what
// the writes did is logged on the main thread at the next frame or wait.
//
// What a player can rely on:
// - A write never leaves a partial Save.dat: it goes through a flushed
//   temporary file renamed over the old one, and the previous good file is
//   kept as Save.dat.bak.
// - An unreadable Save.dat logs "Reading error: ..." and the backup is read
//   instead; only when both fail does the game start from defaults. No file
//   is too big or too deep to be refused safely.
// - One entry that does not load (a number too big for an int, a wrong
//   type) is logged and keeps its field's default; the other entries load.
// - A file that could not be read whole is never written over: before the
//   first write it is moved aside as "Save.dat.unreadable" (the backup as
//   "Save.dat.bak.unreadable").
// - A folder standing where Save.dat or Save.dat.tmp must go is moved aside
//   once ("Save.dat.stray"), with one error, and saving goes on.
// - A file written in the other format is still read.
// - When a write fails, the newer table in memory is kept on return from the
//   background instead of being replaced by the older file.
// - Every read of an unreadable Save.dat and every write is reported to the
//   run's SaveStatus, which tells the player.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/core/BaseService.h"
#include "game/core/SaveTable.h"
#include "game/core/SaveWriter.h"

namespace game {

class GameService;

template <class T>
concept SaveValueType = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string>;

class SaveService : public BaseService<SaveService> {
public:
  ENG_TYPE(SaveService)
  ~SaveService() override;

  static constexpr const char* kFileName = "Save";
  static constexpr const char* kFileExtension = ".dat";

  // ---- Table access (nothing here writes the file) ----
  template <SaveValueType T> void Set(std::string_view key, T value) { SetValue(key, SaveValue(std::move(value))); }
  void Set(std::string_view key, const char* value); // null logs "Value is null"
  template <SaveValueType T> void SetDefault(std::string_view key, T value) {
    if (!HasKey(key)) Set(key, std::move(value));
  }
  void SetDefault(std::string_view key, const char* value) {
    if (!HasKey(key)) Set(key, value);
  }
  // The stored value, or `defaultValue` when the key is empty, absent, or
  // holds another type (logged: a fault of the data).
  template <SaveValueType T> T Get(std::string_view key, T defaultValue) const;
  std::string Get(std::string_view key, const char* defaultValue) const {
    return Get<std::string>(key, defaultValue ? defaultValue : "");
  }
  bool HasKey(std::string_view key) const { return saveData.find(key) != saveData.end(); }
  const SaveTable& SaveData() const { return saveData; }

  // ---- Object transfer ----
  template <class T> void SaveDefaults(T* source) { SaveDefaultsOf(source, TypeNameOf<T>()); }
  template <class T> void Load(T* target) { LoadInto(target, TypeNameOf<T>()); }
  template <class T> void Save(T* source) { SaveFrom(source, TypeNameOf<T>()); }
  using BaseService<SaveService>::Load;
  using BaseService<SaveService>::Save;
  // Load / Save for every live savable object, in the order first seen.
  void LoadAll();
  void SaveAll();
  // Live savable objects known; destroyed ones are dropped, so the list and
  // its lookups stay as small as what is alive however long the game runs.
  static std::size_t SavableCount();
  // The same, with the type name used in the null-object log lines.
  void SaveDefaultsOf(ISavable* source, std::string_view typeName);
  void LoadInto(ISavable* target, std::string_view typeName);
  void SaveFrom(ISavable* source, std::string_view typeName);

  // ---- File ----
  void Read();
  // Writes the table now; returns once it is on disk.
  void Write();
  // Hands the table to the worker and returns at once.
  void RequestWrite();
  // Returns once every requested write is done, and logs how they went.
  void WaitForWrites();
  // Where writes go: the real file system, unless a test or a benchmark puts
  // a slow or failing disk here.
  void UseDisk(SaveWriter::Disk disk) { writer_.SetDisk(std::move(disk)); }
  static bool HasSave();
  static void DeleteSave();
  // Waits for the registered service's writes: for whoever is about to touch
  // the data folder from outside (deleting it, pointing the game elsewhere).
  static void FinishWrites();

  // The data folder holding Save.dat: the one set here (the application's
  // --data-dir, tests), else the platform's per-user folder, else
  // DefaultDataFolder() ($XDG_DATA_HOME/streamer or ~/.local/share/streamer).
  // An empty name clears the choice. Writes on their way to the old folder
  // finish first.
  static void SetDataFolder(std::string folder);
  static std::string DataFolder();
  static std::string DefaultDataFolder();
  static std::string SavePath();

  // Follows `game`'s state changes: every change saves every object into the
  // table and writes the file. A game service calls it when it registers, so
  // the one re-created by a game-scene reload is followed too.
  void WatchGameService(GameService& game);

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnUpdate() override { ReportWrites(); }

private:
  struct Savable {
    ISavable* object;
    std::shared_ptr<eng::LifeToken> life; // null for a savable that is no engine object
    ISavable* Alive() const { return !life || life->alive ? object : nullptr; }
  };
  struct SavableList {
    std::vector<Savable> order;                           // first seen first
    std::unordered_map<ISavable*, std::size_t> positions; // where each is in `order`
    std::size_t keptAtLastForget = 0;
  };
  enum class FileRead { Missing, Whole, Partly, Unreadable };
  static SavableList& Savables();
  static void Remember(ISavable* savable);
  static void Forget(SavableList& list);
  void SetValue(std::string_view key, SaveValue value);
  bool NeedsTable() const { return !hasTable_ || saveData.empty(); }
  FileRead ReadFile(const std::string& path, bool isBackup);
  void KeepAsideBeforeWriting(const std::string& path);
  void ReportWrites();
  void OnGameStateChanged();

  SaveTable saveData;
  bool hasTable_ = false;      // Read() has run once
  bool primaryIsGood_ = false; // Save.dat was read or written whole, so it may become the backup
  bool lastWriteFailed_ = false;
  std::vector<std::string> keepAside_; // files read in part or not at all, moved aside before the next write
  eng::Ref<GameService> watched_;
  eng::ScopedConnection gameStateConnection_;
  SaveWriter writer_;
};

template <SaveValueType T> T SaveService::Get(std::string_view key, T defaultValue) const {
  if (key.empty()) return defaultValue;
  auto it = saveData.find(key);
  if (it == saveData.end()) return defaultValue;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  eng::Log::Error("Save data type mismatch: '" + std::string(key) + "' holds a " + SaveValueTypeName(it->second) +
                  ", not a " + SaveTypeName<T>() + ".");
  return defaultValue;
}

} // namespace game
