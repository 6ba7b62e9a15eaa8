#pragma once
// The streamer. Until the stream goes live it loops "checkstream" and
// "posetream" (glancing at its phone when it can start); when the game is
// playing it plays "startstream", walks to its start point ("gostartpoint")
// and starts the story, so the story's first event comes only after it sat
// down. It tints its body on request (ChangeColor) and drives the follower
// and point cameras while it walks.
#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/ColorData.h"

namespace game {

class MainCharacter : public BaseCharacterHandler {
public:
  ENG_TYPE(MainCharacter)

  bool canStart = true; ///< looks at the phone while idle and plays "startstream" at the start
  eng::AssetRef<ColorData> colorData;
  eng::Ref<eng::CharacterFigure> bodyMesh; ///< the body whose skin is tinted
  glm::vec3 phonePos{0, 1.986f, 1.717f};   ///< local place of the head-look target while idle [units]

  void Spawn(std::vector<Point*>& points, const std::string& spawnID = "") override;
  void OnStartGame() override;
  void SetFollowerCamera() override;
  void SetPointCamera() override;
  void ChangeColor(bool isTargetColor);

protected:
  void OnCreate() override;

private:
  eng::Routine CRIdle();
  eng::Routine CRStart();

  eng::RoutineHandle startIdle;
  bool starting_ = false; // the start routine has begun
};

} // namespace game
