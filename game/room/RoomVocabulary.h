#pragma once
// The room's ids, read from the content: the keys of the props that prop
// places can show (ObjectHandler), the reference ids of the fixtures
// (InteractableObjectHandler kinds), the keys of the authored particle
// effects (ParticleHandler), the ids of the points (Point) and the ids
// characters spawn under there (a point naming none spawns under ""), and
// the shake ids (CameraService noise settings). Every JSON file under the content
// folder is read, so a template placed anywhere counts.
//
// streamer-lint asks it through the commands that name these ids (their
// checkArgs): the prop commands' keys, InteractObject, the particle
// commands, the point camera commands and ShakeActiveCamera (whose id need
// only be part of a shake id, as at run time; an empty one takes the first).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/story/CommandTable.h"
#include "game/story/FunctionParam.h"

namespace game {

enum class RoomIdKind { ObjectKey, InteractableId, ParticleKey, PointId, SpawnId, ShakeId };

class RoomVocabulary {
public:
  static RoomVocabulary Collect(const std::string& contentDir);
  // The ids of the current engine's content folder, read once per folder.
  static const RoomVocabulary& Shipped();

  std::set<std::string> objectKeys, interactableIds, particleKeys, pointIds, spawnIds, shakeIds;

  // What is wrong with `id` as an id of that kind: "" when the room has it.
  std::string Unknown(RoomIdKind kind, const std::string& id) const;

  // A command's checkArgs: its argument `index`, a text, must be a shipped
  // room id of that kind.
  static std::function<std::string(const std::vector<ParamValue>&)> Check(RoomIdKind kind, std::size_t index);
  // `command` with that check.
  static CommandDef Checked(CommandDef command, RoomIdKind kind, std::size_t index);

private:
  void Walk(const eng::Json& object);
  void Take(const std::string& type, const eng::Json& component);
};

} // namespace game
