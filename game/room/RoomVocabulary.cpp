/*
 * Gathers the ids named in the content's JSON files into sets and checks single ids against them.
 * Collect reads the files, Walk goes down through arrays, components and children, and Take sorts
 * each component's ids into the set for its type. Checks made by Check go through Shipped, which
 * keeps one collected vocabulary for the current content folder, and then ask Unknown for the
 * complaint text, empty when there is none.
 */
#include "game/room/RoomVocabulary.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace game {

namespace {

bool IsA(const std::string& type, const char* base) {
  // A type the registry doesn't know is no match; a registered one is asked through its type info
  // rather than by comparing names.
  const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(type);
  return info && info->IsA(base);
}

void AddTexts(std::set<std::string>& out, const eng::Json& list) {
  if (!list.is_array()) return;
  for (const auto& v : list)
    if (v.is_string()) out.insert(v.get<std::string>());
}

// Every "keys" list of the records in `list` (prop definitions, particle entries).
void AddKeys(std::set<std::string>& out, const eng::Json& list) {
  if (!list.is_array()) return;
  for (const auto& record : list)
    if (record.is_object() && record.contains("keys")) AddTexts(out, record["keys"]);
}

} // namespace

RoomVocabulary RoomVocabulary::Collect(const std::string& contentDir) {
  namespace fs = std::filesystem;
  RoomVocabulary v;
  eng::Assets assets(contentDir);
  std::error_code ec;
  // A folder that can't be opened gives an empty vocabulary, and an error on the way ends the
  // search with the ids found so far.
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
    // The reader is rooted at contentDir, so it is given the path relative to that folder, with
    // forward slashes on every platform. A file that gives no JSON is skipped.
    if (auto root = assets.ReadJson(fs::relative(it->path(), contentDir).generic_string())) v.Walk(*root);
  }
  return v;
}

// Scenes are lists of objects, templates one object; objects hold
// components and children.
void RoomVocabulary::Walk(const eng::Json& node) {
  if (node.is_array()) {
    for (const auto& child : node) Walk(child);
    return;
  }
  if (!node.is_object()) return;
  if (node.contains("components") && node["components"].is_array())
    for (const auto& c : node["components"])
      if (c.is_object() && c.contains("type") && c["type"].is_string()) Take(c["type"].get<std::string>(), c);
  if (node.contains("children")) Walk(node["children"]);
}

// Fields are tested before they are read because node comes from any JSON file, and one without
// the expected shape must add nothing.
void RoomVocabulary::Take(const std::string& type, const eng::Json& c) {
  if (IsA(type, "ObjectHandler")) {
    if (c.contains("objects")) AddKeys(objectKeys, c["objects"]);
    if (c.contains("initialObjects")) AddKeys(objectKeys, c["initialObjects"]);
  } else if (IsA(type, "InteractableObjectHandler") && c.contains("referenceIds")) {
    AddTexts(interactableIds, c["referenceIds"]);
  } else if (IsA(type, "ParticleHandler") && c.contains("particles")) {
    AddKeys(particleKeys, c["particles"]);
  } else if (IsA(type, "Point")) {
    if (c.contains("referenceIds")) AddTexts(pointIds, c["referenceIds"]);
    // A spawnID that is absent or not a text is entered as "", so Unknown accepts "" once such a
    // point exists.
    spawnIds.insert(c.contains("spawnID") && c["spawnID"].is_string() ? c["spawnID"].get<std::string>() : "");
  } else if (IsA(type, "CameraService") && c.contains("noiseSettings") && c["noiseSettings"].is_array()) {
    for (const auto& n : c["noiseSettings"])
      if (n.is_object() && n.contains("id") && n["id"].is_string()) shakeIds.insert(n["id"].get<std::string>());
  }
}

const RoomVocabulary& RoomVocabulary::Shipped() {
  static std::string root;
  static RoomVocabulary shipped;
  const std::string& now = eng::Engine::Current().assets().root();
  // Files are read again only when the root changes; edits inside the same folder go unnoticed.
  // The returned reference stays valid, but its sets are replaced on such a change.
  if (now != root) {
    root = now;
    shipped = Collect(now);
  }
  return shipped;
}

std::function<std::string(const std::vector<ParamValue>&)> RoomVocabulary::Check(RoomIdKind kind, std::size_t index) {
  // The vocabulary is looked up when the check runs, not when it is made, because commands are
  // registered during static initialisation.
  return [kind, index](const std::vector<ParamValue>& args) -> std::string {
    // An argument that is absent or not a text passes without complaint, so a wrong index turns
    // the check off silently.
    if (index >= args.size() || !std::holds_alternative<std::string>(args[index])) return {};
    return Shipped().Unknown(kind, std::get<std::string>(args[index]));
  };
}

CommandDef RoomVocabulary::Checked(CommandDef command, RoomIdKind kind, std::size_t index) {
  // This replaces a check the command already had.
  command.checkArgs = Check(kind, index);
  return command;
}

std::string RoomVocabulary::Unknown(RoomIdKind kind, const std::string& id) const {
  auto known = [&](const std::set<std::string>& ids) { return ids.count(id) > 0; };
  auto missing = [&](const std::set<std::string>& known, const char* what) {
    return known.count(id) ? std::string() : std::string(what) + " '" + id + "' is not in the room";
  };
  switch (kind) {
    case RoomIdKind::ObjectKey:
      return missing(objectKeys, "object key");
    case RoomIdKind::InteractableId:
      return missing(interactableIds, "interactable id");
    case RoomIdKind::ParticleKey:
      return missing(particleKeys, "particle id");
    case RoomIdKind::PointId:
      return missing(pointIds, "point id");
    case RoomIdKind::SpawnId:
      return known(spawnIds) ? std::string() : "no room point has the spawn id '" + id + "'";
    case RoomIdKind::ShakeId:
      // Part of a shake id is enough: "hit" matches "bighit". An empty id matches as soon as the
      // room has one shake.
      for (const std::string& shake : shakeIds)
        if (shake.find(id) != std::string::npos) return {};
      return "shake id '" + id + "' is part of no shake of the room";
  }
  return {};
}

} // namespace game
