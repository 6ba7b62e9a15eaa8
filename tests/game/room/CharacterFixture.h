#pragma once
// A game scene's services with the character service, a 12 x 12 room with a
// navigation mesh and points, and the character holder, playing the test
// story room/story.json: the streamer (room/Streamer.json) and, on request,
// a visitor (Mom) and a dog, both RecordingCharacters that count the camera
// calls a walk makes.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshSurface.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterHolder.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/GeneralCharacter.h"
#include "game/room/characters/Point.h"
#include "game/story/StoryFixture.h"

namespace room_tests {

class RecordingCharacter : public game::GeneralCharacter {
public:
  ENG_TYPE(RecordingCharacter)
  int followerCameras = 0, pointCameras = 0;
  void SetFollowerCamera() override { ++followerCameras; }
  void SetPointCamera() override { ++pointCameras; }
};

struct PointSpec {
  const char* name;
  glm::vec3 position;
  float heading = 0; ///< degrees about Y
  std::vector<std::string> ids = {};
  std::string spawnID = "-"; ///< "-": the default, "" (the first such point is the spawn point)
  bool onStand = true;
  bool wait = false;
};

class CharacterFixture : public story_tests::StoryFixture {
protected:
  // The room's points, registered before the streamer spawns: its own
  // spawn point (spawn id "") first.
  explicit CharacterFixture(std::vector<PointSpec> points = DefaultPoints());

  static std::vector<PointSpec> DefaultPoints();
  game::Point* AddPoint(const PointSpec& spec);
  void SpawnStreamer(); // makes the holder; the streamer appears on the "" point
  void GoLive();        // the game state becomes Playing

  // Frames until `done` holds or `seconds` pass; false on timeout.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20);
  int LogCount(const std::string& text) const;

  game::BaseCharacterHandler* Streamer() { return characters->GetPlayer(); }
  RecordingCharacter* Visitor(const std::string& spawnID = "");
  game::Point* PointNamed(const std::string& name) const;

  game::CharacterService* characters = nullptr;
  eng::SceneObject* room = nullptr;
};

} // namespace room_tests
