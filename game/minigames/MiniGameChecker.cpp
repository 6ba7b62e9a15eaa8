/*
 * Walks the content folder's JSON files and reports mini-game levels, scenes and story calls that
 * do not fit together. CheckAll sorts the files by their "type" into levels, ids listed by level
 * sets, and stories; it then passes each level to CheckLevel and looks up each story's
 * LoadMiniGameByID call among the listed ids. CheckLevel reads the level's scene and compares its
 * objects with the level's order and with their own names. Both append to one issue list, and JSON
 * pointers are turned into text positions so that an issue can point at its place in the file.
 */
#include "game/minigames/MiniGameChecker.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"
#include "game/story/JsonPositions.h"

namespace game {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Files are read as the game reads them (inside the content folder, within
// the size and depth the loader takes); what it refuses the other checks
// report, so here it is only skipped.
std::optional<std::string> ReadFile(const eng::Assets& content, const std::string& path) {
  return content.ReadText(path);
}

// An unreadable file and one that does not parse both come back as nullopt, so callers need a
// single test.
std::optional<Json> ReadJson(const eng::Assets& content, const std::string& path) {
  auto text = ReadFile(content, path);
  std::string error;
  return text ? eng::Assets::ParseJson(*text, error) : std::nullopt;
}

// A member read without trusting its type (the JSON library throws on a
// wrong one): a text that is not one reads as empty, a number that is not a
// whole int as 0.
std::string TextOf(const Json& object, const char* key) {
  const auto it = object.is_object() ? object.find(key) : object.end();
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int IntOf(const Json& object, const char* key) {
  const auto it = object.is_object() ? object.find(key) : object.end();
  if (it == object.end() || !it->is_number_integer()) return 0;
  // The library keeps signed and unsigned whole numbers apart, so each is range-checked in its own
  // width before narrowing: 3000000000 reads as 0 instead of wrapping to a negative id, while -5
  // takes the signed path below and stays -5.
  if (it->is_number_unsigned()) return it->get<std::uint64_t>() <= INT_MAX ? it->get<int>() : 0;
  const auto wide = it->get<std::int64_t>();
  return wide >= INT_MIN && wide <= INT_MAX ? static_cast<int>(wide) : 0;
}

// The first component of `node` whose registered type is (or derives from) `base`.
const Json* ComponentOf(const Json& node, std::string_view base) {
  if (!node.is_object() || !node.contains("components") || !node["components"].is_array()) return nullptr;
  for (const Json& c : node["components"]) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
    // A type name the registry does not know is passed over like a component of another kind, so
    // the search goes on to the next one.
    const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(c["type"].get<std::string>());
    if (info && info->IsA(base)) return &c;
  }
  return nullptr;
}

// Looks at every depth below the node but not at the node itself, so steps may be grouped under
// plain objects.
bool HasBelow(const Json& node, std::string_view base) {
  if (!node.is_object() || !node.contains("children") || !node["children"].is_array()) return false;
  for (const Json& child : node["children"])
    if (ComponentOf(child, base) || HasBelow(child, base)) return true;
  return false;
}

// Every object of a scene (a list of roots) with its JSON pointer.
void Walk(const Json& node, const std::string& pointer,
          const std::function<void(const Json&, const std::string&)>& visit) {
  // Parents are visited before their children, and the pointer grows with the descent: the third
  // child of the first root is "/0/children/2".
  visit(node, pointer);
  if (!node.is_object() || !node.contains("children") || !node["children"].is_array()) return;
  for (std::size_t i = 0; i < node["children"].size(); ++i)
    Walk(node["children"][i], pointer + "/children/" + std::to_string(i), visit);
}

// The number before the first "-" of a mini-game's name, as the authoring tool reads it.
std::optional<int> LeadingNumber(const std::string& name) {
  const auto dash = name.find('-');
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  int number = 0;
  // The digits must reach exactly to the dash: "2-Catch" gives 2, but "2x-Catch" stops at the x
  // and gives nothing, as does a number too large for an int.
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, number);
  if (error != std::errc() || end != name.data() + dash || name[0] == '-' || name[0] == '+') return std::nullopt;
  return number;
}

} // namespace

MiniGameChecker::MiniGameChecker(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// Gathers everything in one pass over the files and judges in a second, because a story can sort
// before the level set that lists the level it calls.
std::vector<StoryIssue> MiniGameChecker::CheckAll() const {
  std::vector<std::string> files;
  std::error_code ec;
  // The error code keeps a missing or unreadable folder from throwing; the walk ends at the first
  // error with the files found so far.
  for (auto it = fs::recursive_directory_iterator(contentDir_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), contentDir_).generic_string());
  // Directory order is unspecified, so sorting gives the issues the same order on each run.
  std::sort(files.begin(), files.end());

  std::vector<std::string> buildScenes;
  const eng::Assets content(contentDir_);
  // If build.json cannot be read the list stays empty, and each level is then reported as missing
  // from it.
  if (auto build = ReadJson(content, "build.json"); build && build->contains("scenes"))
    for (const Json& s : (*build)["scenes"])
      if (s.is_string()) buildScenes.push_back(s.get<std::string>());

  // The levels, the ids mini-game sets list, and the stories' calls.
  std::vector<Level> levels;
  std::set<std::string> listed;
  std::vector<std::pair<std::string, Json>> stories;
  for (const std::string& file : files) {
    auto doc = ReadJson(content, file);
    // Scenes are arrays of root objects, so they drop out here along with other files that carry
    // no type.
    if (!doc || !doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) continue;
    // A copy, not a reference into the document, since a story's document is moved away below.
    const std::string type = (*doc)["type"].get<std::string>();
    if (type == "MiniGameLevel") {
      Level level{file, TextOf(*doc, "id"), TextOf(*doc, "miniGameScene"), {}};
      if (doc->contains("miniGameOrder") && (*doc)["miniGameOrder"].is_array())
        for (const Json& id : (*doc)["miniGameOrder"])
          if (id.is_number_integer()) level.order.push_back(id.get<int>());
      levels.push_back(std::move(level));
    } else if (type == "LevelSet" && doc->contains("levels") && (*doc)["levels"].is_array()) {
      for (const Json& path : (*doc)["levels"]) {
        if (!path.is_string()) continue;
        // A set names its levels by file path while stories call them by id, so each level file is
        // opened to get its id.
        if (auto level = ReadJson(content, path.get<std::string>()); level && level->is_object())
          listed.insert(TextOf(*level, "id"));
      }
    } else if (type == "StoryData") {
      stories.emplace_back(file, std::move(*doc));
    }
  }

  std::vector<StoryIssue> issues;
  for (const Level& level : levels) CheckLevel(content, level, buildScenes, issues);
  for (const auto& [file, story] : stories) {
    if (!story.contains("events") || !story["events"].is_object()) continue;
    const std::string path = contentDir_ + "/" + file;
    std::optional<JsonPositions> positions; // read once the story has something to report
    for (const auto& [eventId, event] : story["events"].items()) {
      if (!event.is_object() || !event.contains("resultFunctions") || !event["resultFunctions"].is_array()) continue;
      const Json& calls = event["resultFunctions"];
      for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].is_object() || TextOf(calls[i], "functionToCall") != "LoadMiniGameByID") continue;
        std::string id;
        if (calls[i].contains("parameters") && calls[i]["parameters"].is_array())
          for (const Json& p : calls[i]["parameters"])
            if (p.is_object() && TextOf(p, "parameterName") == "id") id = TextOf(p, "value");
        // A call without an "id" parameter is looked up with an empty id; if several parameters
        // have that name, the last one counts.
        if (listed.count(id)) continue;
        StoryIssue issue{path, TextOf(story, "storyID"), eventId,
                         fmt::format("LoadMiniGameByID names level '{}', which no mini-game set lists", id)};
        if (!positions) positions.emplace(ReadFile(content, file).value_or(""));
        // The pointer leads to the single call in the event's list, so two bad calls in one event
        // get different positions.
        issue.at = positions->Of(JsonPositions::Pointer({"events", eventId, "resultFunctions", std::to_string(i)}));
        issues.push_back(std::move(issue));
      }
    }
  }
  return issues;
}

void MiniGameChecker::CheckLevel(const eng::Assets& content, const Level& level,
                                 const std::vector<std::string>& buildScenes, std::vector<StoryIssue>& issues) const {
  const std::string levelFile = contentDir_ + "/" + level.file;
  // Story and event id stay empty, as these issues belong to a level; the message names it
  // instead. Without a position the default one is used.
  auto fail = [&](std::string file, std::string message, TextPosition at = {}) {
    StoryIssue issue{std::move(file), "", "", "mini-game level '" + level.id + "': " + std::move(message)};
    issue.at = at;
    issues.push_back(std::move(issue));
  };
  // Does not end the check: a scene outside the build list may still be readable, and its contents
  // are then checked too.
  if (std::find(buildScenes.begin(), buildScenes.end(), level.scene) == buildScenes.end())
    fail(levelFile, fmt::format("its scene '{}' is not in the build list", level.scene));
  const std::string sceneFile = contentDir_ + "/" + level.scene;
  const auto text = ReadFile(content, level.scene);
  std::string error;
  // A missing file and a failed parse both become a null value, which the array test below
  // rejects. That test is also what makes it valid to dereference text after it.
  const Json scene = text ? eng::Assets::ParseJson(*text, error).value_or(Json()) : Json();
  if (!scene.is_array()) return fail(levelFile, fmt::format("its scene '{}' cannot be read", level.scene));
  const JsonPositions positions(*text);

  // Collected over all level handlers of the scene, then compared with the order once the walk is
  // done.
  std::set<int> ids;
  bool anyHandler = false;
  for (std::size_t r = 0; r < scene.size(); ++r)
    Walk(scene[r], "/" + std::to_string(r), [&](const Json& node, const std::string& pointer) {
      if (!ComponentOf(node, "MiniGameLevelHandler")) return;
      // Set before the children are looked at, so a handler without any is not reported as absent;
      // the ids its level's order lists are reported instead.
      anyHandler = true;
      if (!node.contains("children") || !node["children"].is_array()) return;
      // Direct children only, since each is expected to be a mini-game; Walk itself goes on deeper
      // and would also find a nested level handler.
      for (std::size_t i = 0; i < node["children"].size(); ++i) {
        const Json& child = node["children"][i];
        const std::string name = child.is_object() ? TextOf(child, "name") : std::string();
        const TextPosition at = positions.Of(pointer + "/children/" + std::to_string(i));
        const Json* miniGame = ComponentOf(child, "BaseMiniGameHandler");
        if (!miniGame) {
          fail(sceneFile, fmt::format("'{}' under the level handler has no mini-game handler", name), at);
          continue;
        }
        // A missing or unusable miniGameId reads as 0, so "2-Catch" without one is reported as
        // having id 0 while its name says 2.
        const int id = IntOf(*miniGame, "miniGameId");
        ids.insert(id);
        const auto number = LeadingNumber(name);
        if (!number)
          fail(sceneFile, fmt::format("mini-game '{}' is named without its number ('{}-{}')", name, id, name), at);
        else if (*number != id)
          fail(sceneFile, fmt::format("mini-game '{}' has miniGameId {}, but its name says {}", name, id, *number), at);
        if (!HasBelow(child, "BaseStepHandler")) fail(sceneFile, fmt::format("mini-game '{}' has no steps", name), at);
      }
    });
  if (!anyHandler) return fail(sceneFile, "its scene has no level handler");
  // An id may be repeated in the order, and a missing one is reported for each time it is listed.
  // The position is that of the whole list, and the level file is read again only when there is
  // something to report.
  for (int id : level.order)
    if (!ids.count(id))
      fail(levelFile, fmt::format("its order lists mini-game {}, which its scene does not have", id),
           JsonPositions(ReadFile(content, level.file).value_or("")).Of("/miniGameOrder"));
}

} // namespace game
