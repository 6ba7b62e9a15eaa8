/*
 * Polls the content folder for changed JSON files and swaps those that pass their checks into the
 * running game. A hook in the engine's Late phase calls Look, which compares a fresh Scan with the
 * previous one and hands settled files to Apply. Apply reads, parses, checks and reloads in that
 * order, and the first failure becomes the notice and skips the later steps. After a successful
 * reload of a story in use, RestartStoryIfRunning may move play onto the new data.
 */
#include "app/core/ContentWatcher.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/story/JsonPositions.h"
#include "game/story/LSEventService.h"
#include "game/story/StoryChecker.h"
#include "game/story/StoryData.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Gives "" for a document without a string type, and also for the null one left by a failed read
// or parse, so Apply can call it in either case.
std::string TypeOf(const nlohmann::json& doc) {
  return doc.is_object() && doc.contains("type") && doc["type"].is_string() ? doc["type"].get<std::string>() : "";
}

bool IsStoryFile(const std::string& type) { return type == "StoryData" || type == "StorySetup"; }

} // namespace

// The first scan fills `known_`, so files already there at the start do not count as changes. Scan
// uses `engine_`, which must therefore stay declared before `known_`.
ContentWatcher::ContentWatcher(eng::Engine& engine, double lookEverySeconds)
    : engine_(engine), every_(lookEverySeconds), known_(Scan()) {
  hook_ = engine_.AddHook(eng::Phase::Late, [this] {
    if (eng::Time::unscaledTime() < nextLook_) return;
    nextLook_ = eng::Time::unscaledTime() + every_;
    Look();
  });
}

// The hook's lambda holds `this`, so it must not outlive the watcher.
ContentWatcher::~ContentWatcher() { engine_.RemoveHook(hook_); }

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::Scan() const {
  std::map<std::string, Stamp> stamps;
  const fs::path root = engine_.assets().root();
  std::error_code ec;
  // Errors go to `ec`, not to exceptions: a root that cannot be opened gives an empty map, and a
  // failed step ends the walk with what was gathered so far.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    const auto time = it->last_write_time(ec).time_since_epoch().count();
    const auto size = static_cast<long long>(it->file_size(ec));
    // Lexically: the iterator's paths all start with the root, and resolving
    // every file's links costs a few milliseconds a look over the content.
    if (!ec) stamps[it->path().lexically_relative(root).generic_string()] = {static_cast<long long>(time), size};
  }
  return stamps;
}

void ContentWatcher::Look() {
  const auto now = Scan();
  std::map<std::string, Stamp> changed;
  std::vector<std::string> ready;
  for (const auto& [path, stamp] : now) {
    auto seen = known_.find(path);
    // A file saved between two looks is new or different at the next one and goes into `changed`;
    // if the look after that finds the same stamp, it is ready. Another save in between puts it
    // back into `changed`, and the wait starts over. A deleted file is in neither list, so nothing
    // is applied for it.
    if (seen == known_.end() || !(seen->second == stamp)) changed[path] = stamp;
    else if (auto waiting = pending_.find(path); waiting != pending_.end() && waiting->second == stamp)
      ready.push_back(path); // unchanged for one look after it changed: the editor is done
  }
  // Both maps are brought up to date before Apply runs. A ready file thereby leaves `pending_`, so
  // a refused one is not tried again until its stamp changes.
  known_ = now;
  pending_ = std::move(changed);
  for (const auto& path : ready) Apply(path);
}

// `why` is a checker's or loader's line ("FILE...: error: ...") or a plain reason.
std::string ContentWatcher::Refusal(const std::string& path, const std::string& why) const {
  return "Not reloaded: " + (why.find(": error: ") != std::string::npos ? why : path + ": " + why);
}

std::string ContentWatcher::Apply(const std::string& path) {
  auto& assets = engine_.assets();
  std::string notice;
  std::string readError;
  const auto text = assets.ReadText(path, &readError);
  nlohmann::json doc;
  // From here on an empty `notice` means that nothing has failed yet.
  if (!text) notice = Refusal(path, "cannot be read: " + readError);
  else try {
      doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
      // The parser counts bytes from 1 and AtOffset is given an offset from 0: byte 5 becomes
      // offset 4. The test for 0 keeps the unsigned subtraction from wrapping.
      const auto at = game::JsonPositions::AtOffset(*text, e.byte > 0 ? e.byte - 1 : 0);
      notice = Refusal(path,
                       path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                           ": error: not valid JSON: " + e.what());
    }
  const std::string type = TypeOf(doc);
  if (notice.empty() && IsStoryFile(type)) {
    // The checker loads files afresh through the current engine's assets;
    // an engine of its own keeps the running game's loaded assets as they are.
    eng::EngineConfig config;
    config.contentRoot = assets.root();
    eng::Engine checking(config);
    game::StoryChecker checker(assets.root());
    // Warnings do not hold a story back; the first error does, and it alone is reported.
    for (const auto& issue : checker.CheckFile(path))
      if (!issue.warning) {
        notice = Refusal(path, issue.Line());
        break;
      }
  }
  if (notice.empty()) {
    // Asked before the reload, so that it tells whether the game was already using the file.
    const bool inUse = assets.IsLoaded(path);
    // Collects what is logged during the reload, so that the first error line can serve as the
    // reason; without one the general wording stands.
    eng::LogCapture capture;
    if (!assets.Reload(path)) {
      std::string why = "it does not load";
      for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error) {
          why = line.text;
          break;
        }
      notice = Refusal(path, why);
    } else {
      notice = inUse ? "Reloaded " + path : "Checked " + path + ": nothing uses it yet";
      if (inUse && type == "StoryData") notice += RestartStoryIfRunning(path);
    }
  }
  // The level is chosen by the opening words that Refusal writes, so the two texts must change
  // together.
  if (notice.rfind("Not reloaded", 0) == 0) eng::Log::Warning(notice);
  else eng::Log::Info(notice);
  if (onNotice) onNotice(notice);
  return notice;
}

// The running story's file changed: play on from where it was.
std::string ContentWatcher::RestartStoryIfRunning(const std::string& path) {
  // Returns the ending for the "Reloaded" notice, or "" when the file is not the current story or
  // no story is being played.
  auto* levels = game::Pelno::FindService<game::LevelService>();
  auto* game = game::Pelno::FindService<game::GameService>();
  auto* events = game::Pelno::FindService<game::LSEventService>();
  if (!levels || !levels->CurrentStory() || levels->CurrentStory()->assetPath() != path) return "";
  if (!game || game->CurrentGameState() != game::GameState::Playing || !events) return "";
  const auto open = events->OpenEvents();
  // With several events open, the last in the list marks the place to resume.
  const std::string at = open.empty() ? std::string() : open.back()->eventId;
  const game::StoryData& story = *levels->CurrentStory();
  // The story was already updated in place, so this search tells whether the event survived the
  // edit.
  if (!at.empty() && story.events.Find(at)) {
    events->StartStoryAt(story, at);
    return ": the story goes on from event '" + at + "'";
  }
  // An empty id stands for the story's initial event; this also covers a story that had no event
  // open.
  events->StartStoryAt(story, "");
  return ": the story starts again" + (at.empty() ? std::string() : " (its event '" + at + "' is gone)");
}

} // namespace app
