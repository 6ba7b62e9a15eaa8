#include "game/core/SaveService.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/render/model/Platform.h"

#include "game/core/GameService.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveStatus.h"

namespace game {

ENG_REFLECT(SaveService, eng::Component) {}

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

SaveFormat ConfiguredFormat() {
  const PelnoSettings* settings = Pelno::Settings();
  return settings ? settings->SaveFormat() : SaveFormat::JSON;
}

std::optional<std::string>& DataFolderSetting() {
  static std::optional<std::string> folder;
  return folder;
}

// Copies one field into the table entry's value, or the value into the field.
SaveValue ValueOf(const SavedFieldRef& field) {
  return std::visit([](auto* p) { return SaveValue(*p); }, field);
}

bool Assign(const SavedField& saved, const SaveValue& value) {
  return std::visit(
      [&](auto* p) {
        using F = std::remove_pointer_t<decltype(p)>;
        const F* stored = std::get_if<F>(&value);
        if (!stored) return false;
        *p = *stored;
        if constexpr (std::is_same_v<F, int>) {
          if (*p < saved.minInt || *p > saved.maxInt) {
            *p = std::clamp(*p, saved.minInt, saved.maxInt);
            eng::Log::Warning("Save data out of range: '" + saved.key + "' holds " + std::to_string(*stored) + "; " +
                              std::to_string(*p) + " is used.");
          }
        }
        return true;
      },
      saved.field);
}

} // namespace

// ---- The services' side (BaseService) ----

namespace detail {
void SaveDefaultsOf(ISavable& source, const char* typeName) {
  if (auto* save = Pelno::GetService<SaveService>()) save->SaveDefaultsOf(&source, typeName);
}
void LoadSavedFields(ISavable& target, const char* typeName) {
  if (auto* save = Pelno::GetService<SaveService>()) save->LoadInto(&target, typeName);
}
// Quiet when the save service is gone: a service dying after it in the same
// teardown has no table left to write into.
void SaveSavedFields(ISavable& source, const char* typeName) {
  if (auto* save = Pelno::TryGetService<SaveService>()) save->SaveFrom(&source, typeName);
}
} // namespace detail

// ---- Table access ----

void SaveService::SetValue(std::string_view key, SaveValue value) {
  if (key.empty()) {
    eng::Log::Error("Key is null or empty");
    return;
  }
  saveData.insert_or_assign(std::string(key), std::move(value));
}

void SaveService::Set(std::string_view key, const char* value) {
  if (!value) {
    eng::Log::Error("Value is null");
    return;
  }
  SetValue(key, SaveValue(std::string(value)));
}

// ---- Object transfer ----

SaveService::SavableList& SaveService::Savables() { return ProcessState<SavableList>(); }

void SaveService::Remember(ISavable* savable) {
  SavableList& list = Savables();
  if (auto it = list.positions.find(savable); it != list.positions.end()) {
    if (list.order[it->second].Alive() == savable) return;
    list.order[it->second].object = nullptr; // a destroyed object whose address was reused
  }
  if (list.order.size() >= 2 * list.keptAtLastForget + 64) Forget(list);
  const auto* object = dynamic_cast<const eng::Object*>(savable);
  list.positions[savable] = list.order.size();
  list.order.push_back({savable, object ? object->Life() : nullptr});
}

// Drops destroyed objects: their last values went into the table when they
// were destroyed, and a long session must not keep every one it ever had.
void SaveService::Forget(SavableList& list) {
  std::erase_if(list.order, [](const Savable& s) { return !s.Alive(); });
  list.positions.clear();
  for (std::size_t i = 0; i < list.order.size(); ++i) list.positions[list.order[i].object] = i;
  list.keptAtLastForget = list.order.size();
}

std::size_t SaveService::SavableCount() {
  Forget(Savables());
  return Savables().order.size();
}

void SaveService::SaveDefaultsOf(ISavable* source, std::string_view typeName) {
  if (!source) {
    eng::Log::Error("Saving defaults error: " + Upper(typeName) + " is null.");
    return;
  }
  Remember(source);
  if (NeedsTable()) Read();
  for (const SavedField& f : source->SavedFields())
    if (!HasKey(f.key)) SetValue(f.key, ValueOf(f.field));
}

void SaveService::LoadInto(ISavable* target, std::string_view typeName) {
  if (!target) {
    eng::Log::Error("Loading error: " + Upper(typeName) + " is null.");
    return;
  }
  Remember(target);
  if (NeedsTable()) {
    if (target != this) eng::Log::Warning("Loading error: Save data is null, trying to read from disk.");
    Read();
  }
  if (saveData.empty()) {
    eng::Log::Info("Save data is empty or first run. Nothing to load!");
    return;
  }
  for (const SavedField& f : target->SavedFields()) {
    auto it = saveData.find(f.key);
    if (it == saveData.end() || Assign(f, it->second)) continue;
    eng::Log::Error("Save data type mismatch: '" + f.key + "' holds a " + SaveValueTypeName(it->second) + ", not a " +
                    SaveValueTypeName(ValueOf(f.field)) + ".");
  }
}

void SaveService::SaveFrom(ISavable* source, std::string_view typeName) {
  if (!source) {
    eng::Log::Error("Saving error: " + Upper(typeName) + " is null.");
    return;
  }
  Remember(source);
  for (const SavedField& f : source->SavedFields()) SetValue(f.key, ValueOf(f.field));
}

void SaveService::LoadAll() {
  Forget(Savables());
  for (std::size_t i = 0; i < Savables().order.size(); ++i)
    if (ISavable* s = Savables().order[i].Alive()) LoadInto(s, "ISavable");
}

void SaveService::SaveAll() {
  Forget(Savables());
  for (std::size_t i = 0; i < Savables().order.size(); ++i)
    if (ISavable* s = Savables().order[i].Alive()) SaveFrom(s, "ISavable");
}

// ---- File ----

void SaveService::SetDataFolder(std::string folder) {
  FinishWrites();
  // An empty name would put the save in whatever folder the game was started from.
  if (folder.empty()) DataFolderSetting().reset();
  else DataFolderSetting() = std::move(folder);
}

std::string SaveService::DataFolder() {
  if (const auto& chosen = DataFolderSetting()) return *chosen;
  if (eng::Engine* engine = eng::Engine::TryCurrent())
    if (const std::string& folder = engine->Module<eng::Platform>().dataFolder(); !folder.empty()) return folder;
  return DefaultDataFolder();
}

std::string SaveService::DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/streamer";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/streamer";
  return ".";
}

std::string SaveService::SavePath() {
  return (std::filesystem::path(DataFolder()) / (std::string(kFileName) + kFileExtension)).string();
}

bool SaveService::HasSave() { return SaveFile::Exists(SavePath()); }

void SaveService::FinishWrites() {
  if (!eng::Engine::TryCurrent()) return; // no engine, no service, nothing on its way
  if (auto* save = Pelno::TryGetService<SaveService>()) save->WaitForWrites();
}

void SaveService::DeleteSave() {
  FinishWrites(); // a write still on its way would bring the file back
  const std::string path = SavePath();
  std::string error;
  if (SaveFile::Exists(path) && !SaveFile::Remove(path, error))
    eng::Log::Error("Deleting error: " + path + " - " + error);
  else if (!SaveFile::Exists(path)) SaveFile::Remove(path, error); // a stray backup must not come back
  if (!SaveFile::Exists(path)) eng::Log::Info("Save deleted successfully: " + path);
}

// Reads one file into the table; a file in the other format is read too, so
// changing the setting does not throw progress away. Entries that do not
// load are logged and keep their defaults.
SaveService::FileRead SaveService::ReadFile(const std::string& path, bool isBackup) {
  std::string error;
  auto bytes = SaveFile::ReadAll(path, error);
  if (bytes) {
    const SaveFormat format = ConfiguredFormat();
    SaveDecodeResult decoded = DecodeSaveTable(*bytes, format);
    if (!decoded.ok()) {
      const SaveFormat other = format == SaveFormat::JSON ? SaveFormat::Binary : SaveFormat::JSON;
      if (SaveDecodeResult alt = DecodeSaveTable(*bytes, other); alt.ok()) decoded = std::move(alt);
    }
    if (decoded.ok()) {
      saveData = std::move(decoded.table);
      eng::Log::Info(isBackup ? "Reading save data from backup " + path
                              : std::string("Reading save data from disk..."));
      for (const std::string& why : decoded.skipped)
        eng::Log::Error("Reading error: " + path + ": " + why + "; its default is used");
      if (decoded.skippedCount > decoded.skipped.size())
        eng::Log::Error("Reading error: " + path + ": " +
                        std::to_string(decoded.skippedCount - decoded.skipped.size()) +
                        " more entries were skipped; their defaults are used");
      return decoded.whole() ? FileRead::Whole : FileRead::Partly;
    }
    error = path + ": " + decoded.error;
  }
  eng::Log::Error("Reading error: " + error);
  return FileRead::Unreadable;
}

void SaveService::Read() {
  WaitForWrites(); // the file must be the newest one written
  saveData = SaveTable{};
  hasTable_ = true;
  const std::string path = SavePath();
  const std::string backup = SaveFile::BackupPath(path);
  const FileRead primary = SaveFile::Exists(path) ? ReadFile(path, false) : FileRead::Missing;
  primaryIsGood_ = primary == FileRead::Whole;
  if (primary == FileRead::Partly) KeepAsideBeforeWriting(path);
  if (primary == FileRead::Whole || primary == FileRead::Partly) return;
  if (primary == FileRead::Unreadable) KeepAsideBeforeWriting(path);
  // A crash can leave only the backup; a damaged file leaves the backup as
  // the last good copy. Either way it beats starting over.
  const FileRead second = SaveFile::Exists(backup) ? ReadFile(backup, true) : FileRead::Missing;
  if (second == FileRead::Unreadable) {
    saveData = SaveTable{};
    KeepAsideBeforeWriting(backup);
  }
  if (primary == FileRead::Unreadable)
    if (SaveStatus* status = SaveStatus::Find())
      status->ReportUnreadable(second == FileRead::Whole || second == FileRead::Partly, {});
}

void SaveService::KeepAsideBeforeWriting(const std::string& path) {
  if (std::find(keepAside_.begin(), keepAside_.end(), path) == keepAside_.end()) keepAside_.push_back(path);
}

SaveService::~SaveService() { WaitForWrites(); }

void SaveService::Write() {
  RequestWrite();
  WaitForWrites();
}

void SaveService::RequestWrite() {
  if (!hasTable_) Read(); // never replace the file with a table that was not read
  ReportWrites();         // so the backup choice knows of every write done
  writer_.Submit({SavePath(), saveData, ConfiguredFormat(), primaryIsGood_, std::exchange(keepAside_, {})});
}

void SaveService::WaitForWrites() {
  writer_.Wait();
  ReportWrites();
}

void SaveService::ReportWrites() {
  for (SaveWriter::Outcome& outcome : writer_.TakeOutcomes()) {
    for (const SaveWriter::Line& line : outcome.lines) eng::Log::Write(line.level, line.text);
    lastWriteFailed_ = !outcome.ok;
    if (outcome.ok) {
      primaryIsGood_ = true;
      // A platform that keeps the player's files elsewhere too copies them now.
      if (eng::Engine* engine = eng::Engine::TryCurrent())
        if (const auto* platform = engine->FindModule<eng::Platform>()) platform->DataWritten();
    }
    if (SaveStatus* status = SaveStatus::Find()) status->ReportWrite(outcome.ok, outcome.error);
  }
}

// ---- Triggers ----

void SaveService::WatchGameService(GameService& game) {
  if (!IsRegistered() || !isActiveAndEnabled() || watched_ == &game) return;
  watched_ = &game;
  gameStateConnection_ = game.OnGameStateChanged.Subscribe([this](GameState) { OnGameStateChanged(); });
}

void SaveService::OnGameStateChanged() {
  SaveAll();
  RequestWrite();
}

void SaveService::OnEnable() {
  if (auto* game = Pelno::FindService<GameService>()) WatchGameService(*game);
}

void SaveService::OnDisable() {
  gameStateConnection_.Disconnect();
  watched_.Reset();
}

void SaveService::OnApplicationPause(bool paused) {
  if (!IsRegistered()) return; // a rejected second save service must not write its empty table
  if (paused) {
    SaveAll();
    Write();
    return;
  }
  WaitForWrites(); // whether the last write failed decides what to keep
  if (lastWriteFailed_) {
    // The file is older than the table: reading it would undo the player's
    // progress since the last good write.
    eng::Log::Warning("Keeping the save data in memory: the last write to disk failed.");
  } else {
    Read();
  }
  LoadAll();
}

} // namespace game
