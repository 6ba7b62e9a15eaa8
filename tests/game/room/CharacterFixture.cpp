/*
 * Builds the scene the room tests share and drives it frame by frame. The constructor starts the
 * services with the test story, adds the character service, then a floor to walk on and the
 * points, and runs one frame before a test body begins. The streamer is left out until
 * SpawnStreamer, so a test can add points or check the empty state first, and GoLive comes after
 * that.
 */
#include "CharacterFixture.h"

#include "engine/core/Engine.h"

namespace room_tests {

ENG_REFLECT(RecordingCharacter, game::GeneralCharacter) {}

std::vector<PointSpec> CharacterFixture::DefaultPoints() {
  return {
      {"Streamer Spawn", {0, 0, 0}, 0, {}, ""},
      {"Desk", {0, 0, 3}, 0, {"gostartpoint", "sitdesk"}, "-", false},
      {"Door", {-4, 0, -4}, 90, {"leave"}, "door"},
      {"Visitor Spot", {2, 0, 2}, -90, {"comein"}, "-", true, true},
  };
}

CharacterFixture::CharacterFixture(std::vector<PointSpec> points) {
  StartServices({"room/story.json"});
  auto* serviceObject = Make("Characters");
  characters = serviceObject->AddComponent<game::CharacterService>();
  room = Make("Room");
  // Inactive while it is assembled, so the surface is not enabled before the floor is sized and
  // marked as ground.
  room->SetActive(false);
  room->AddComponent<eng::NavMeshSurface>();
  auto* floor = room->CreateChild("Floor");
  floor->transform().localScale = {12, 1, 12};
  floor->AddComponent<eng::NavGround>();
  room->SetActive(true);
  for (const PointSpec& spec : points) AddPoint(spec);
  RunFrames(1); // the mesh builds
}

game::Point* CharacterFixture::AddPoint(const PointSpec& spec) {
  auto* object = room->CreateChild(spec.name);
  object->SetActive(false);
  object->transform().localPosition = spec.position;
  object->transform().SetLocalEulerAngles({0, spec.heading, 0});
  auto* point = object->AddComponent<game::Point>();
  point->referenceIds = spec.ids;
  if (spec.spawnID != "-") point->spawnID = spec.spawnID;
  point->onStand = spec.onStand;
  point->wait = spec.wait;
  // A seat for the body, half a unit ahead of the point: the desk at (0, 0, 3) with heading 0 has
  // it at (0, 0.05, 3.5).
  if (!spec.onStand) object->CreateChild("Seat")->transform().localPosition = {0, 0.05f, 0.5f};
  object->SetActive(true);
  return point;
}

void CharacterFixture::SpawnStreamer() {
  Make("Holder")->AddComponent<game::CharacterHolder>();
  RunFrames(1);
}

void CharacterFixture::GoLive() {
  Game()->StartGame();
  RunFrames(1);
}

bool CharacterFixture::RunUntil(const std::function<bool()>& done, double seconds) {
  // Sixty frames count as a second, so the default 20 s allows 1200. The condition is tested
  // before each frame and once more after the last.
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    if (done()) return true;
    RunFrames(1);
  }
  return done();
}

int CharacterFixture::LogCount(const std::string& text) const {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.text.find(text) != std::string::npos;
  return count;
}

RecordingCharacter* CharacterFixture::Visitor(const std::string& spawnID) {
  return dynamic_cast<RecordingCharacter*>(characters->GetCharacterByCharacterType(game::CharacterType::Mom, spawnID));
}

game::Point* CharacterFixture::PointNamed(const std::string& name) const {
  for (game::Point* p : characters->Points())
    if (p->object().name == name) return p;
  return nullptr;
}

} // namespace room_tests
