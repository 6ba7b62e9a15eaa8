#pragma once
// One flying currency piece, taken from the object pool. It grows in after
// its delay, flies to its target in the root canvas while a wobble that
// fades out bends its path, reports its value when it arrives (within 3
// canvas units) and shrinks back into the pool.
//
// The flight steps a fixed 1/60 s a frame, not the frame's time, and slows
// down within 100 units of the target. Returning to the pool resets the
// scale and forgets the arrival callback.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

struct DistortedMovementSettings {
  glm::vec2 DistortionDirection{0, 0}; ///< Bend of the path, normalised before use.
  float DistortionMagnitude = 1;       ///< Weight of the bend against the way to the target. [>= 0]
  float DistortionFadeTime = 1;        ///< Seconds over which the bend fades out; 0.1 or less keeps it. [>= 0]
  float Speed = 1000;                  ///< Canvas units per second far from the target. [> 0]
  float Delay = 0;                     ///< Seconds before the piece appears. [>= 0]
};

struct TwoStepMovementSettings {
  float Delay = 0;           ///< Seconds before the spread. [>= 0]
  float SpreadTime = 1;      ///< Seconds of the spread. [>= 0]
  float SpreadMinSpeed = 25; ///< Spread distance range, canvas units. [>= 0]
  float SpreadMaxSpeed = 100;
  float MoveTime = 1; ///< Seconds of the flight after the spread. [>= 0]
  glm::vec2 SpreadDirection{0, 1};
  eng::Ease SpreadEaseType = eng::Ease::OutQuad;
  eng::Ease MoveEaseType = eng::Ease::InQuad;
};

class PelnoFlowPiece : public eng::Component, public eng::IPoolable {
public:
  ENG_TYPE(PelnoFlowPiece)

  glm::vec2 moveTarget{0, 0}; ///< Local position in the root canvas.
  double pelnoValue = 0;      ///< What this piece adds to the counter.
  DistortedMovementSettings distortedMovementSettings;
  TwoStepMovementSettings twoStepMovementSettings;
  std::function<void(double)> OnPelnoReach;

  void Init(glm::vec2 target, double value, const DistortedMovementSettings& settings);
  void Init(glm::vec2 target, double value, const TwoStepMovementSettings& settings);
  void DistortedMovement();
  void TwoStepMovement();
  void OnSpreadComplete();
  void OnMoveComplete();
  void FadeOut();

  void OnSpawned() override {}
  void OnDespawned() override;

private:
  eng::Routine DistortedFlowRoutine();
  eng::Routine DistortionDiminishRoutine();
  void Reach();
  glm::vec2 LocalXY() const;

  eng::Tween grow_; // the grow-in, cut short by an early arrival
  eng::Tween fade_; // the fade-out that returns the piece to the pool
};

} // namespace game
