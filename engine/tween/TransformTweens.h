#pragma once
// Tween shortcuts for transforms: position, local position, rotation, local
// rotation and scale, with punch and shake. The tween's target is the
// transform's scene object, so KillTarget(&object) stops them and they die
// with it. Positions are world units, angles degrees, scales factors.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng::Tweens {

Tween Move(Transform& t, const glm::vec3& worldEnd, float duration);
Tween MoveX(Transform& t, float worldX, float duration);
Tween MoveY(Transform& t, float worldY, float duration);
Tween MoveZ(Transform& t, float worldZ, float duration);
Tween LocalMove(Transform& t, const glm::vec3& localEnd, float duration);
Tween LocalMoveX(Transform& t, float localX, float duration);
Tween LocalMoveY(Transform& t, float localY, float duration);
Tween LocalMoveZ(Transform& t, float localZ, float duration);
// Moves by `delta` on top of other moves of the same transform (see Tweens::By).
Tween BlendableMoveBy(Transform& t, const glm::vec3& worldDelta, float duration);
Tween BlendableLocalMoveBy(Transform& t, const glm::vec3& localDelta, float duration);

// Rotations: Euler forms tween the three angles (so a 360 turns fully round);
// quaternion forms take the shortest way.
Tween Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration);
Tween RotateQuaternion(Transform& t, const glm::quat& worldEnd, float duration);
Tween LocalRotate(Transform& t, const glm::vec3& localEulerDegrees, float duration);
Tween LocalRotateQuaternion(Transform& t, const glm::quat& localEnd, float duration);

Tween Scale(Transform& t, const glm::vec3& localScaleEnd, float duration);
Tween Scale(Transform& t, float uniformEnd, float duration);
Tween ScaleX(Transform& t, float x, float duration);
Tween ScaleY(Transform& t, float y, float duration);
Tween ScaleZ(Transform& t, float z, float duration);

// Punch and shake of the local values (see Tweens::Punch and Tweens::Shake).
Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
// Uniform strength on every axis.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

} // namespace eng::Tweens
