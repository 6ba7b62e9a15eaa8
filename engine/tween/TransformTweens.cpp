/*
 * Builds tweens on a transform by pairing a getter with a setter and handing both to To, By, Punch
 * or Shake, with the transform's scene object as the target. Single-axis moves and scales share
 * the Axis helper, and uniform strengths or scales are widened to vectors and passed to the vector
 * forms. The getters and setters keep a plain pointer to the transform, so it must stay at its
 * address for as long as the tween can run.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {
namespace {

// Euler angles read back into -180..180, so a tween to a small angle turns the short way.
glm::vec3 Wrapped(glm::vec3 degrees) {
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 350 becomes -10 and -190 becomes 170. Exactly -180 becomes 180, giving each direction one
    // spelling.
    degrees[i] = std::fmod(degrees[i], 360.0f);
    if (degrees[i] > 180.0f) degrees[i] -= 360.0f;
    if (degrees[i] <= -180.0f) degrees[i] += 360.0f;
  }
  return degrees;
}

Ref<Object> Target(Transform& t) { return Ref<Object>(&t.object()); }

// One axis of a vec3 property, read and written through the whole vector.
template <class Get, class Set> Tween Axis(Transform& t, int axis, float end, float duration, Get get, Set set) {
  Transform* tr = &t;
  return To(
      Target(t), [tr, axis, get] { return get(*tr)[axis]; },
      [tr, axis, get, set](float v) {
        // The vector is read again on every write, so only this axis changes and tweens on other
        // axes can run alongside: writing 5 to x of (1, 2, 3) gives (5, 2, 3).
        glm::vec3 value = get(*tr);
        value[axis] = v;
        set(*tr, value);
      },
      end, duration);
}

// Positions in the world go through methods and local values through fields; these wrappers give
// Axis one form for both.
glm::vec3 WorldPos(const Transform& t) { return t.position(); }
void SetWorldPos(Transform& t, const glm::vec3& v) { t.SetPosition(v); }
glm::vec3 LocalPos(const Transform& t) { return t.localPosition; }
void SetLocalPos(Transform& t, const glm::vec3& v) { t.localPosition = v; }
glm::vec3 LocalScale(const Transform& t) { return t.localScale; }
void SetLocalScale(Transform& t, const glm::vec3& v) { t.localScale = v; }

} // namespace

Tween Move(Transform& t, const glm::vec3& worldEnd, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, worldEnd, duration);
}
// The number picks the component: 0 is x, 1 is y, 2 is z. Each write still sets the whole world
// position.
Tween MoveX(Transform& t, float x, float d) { return Axis(t, 0, x, d, WorldPos, SetWorldPos); }
Tween MoveY(Transform& t, float y, float d) { return Axis(t, 1, y, d, WorldPos, SetWorldPos); }
Tween MoveZ(Transform& t, float z, float d) { return Axis(t, 2, z, d, WorldPos, SetWorldPos); }

Tween LocalMove(Transform& t, const glm::vec3& localEnd, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, localEnd, duration);
}
Tween LocalMoveX(Transform& t, float x, float d) { return Axis(t, 0, x, d, LocalPos, SetLocalPos); }
Tween LocalMoveY(Transform& t, float y, float d) { return Axis(t, 1, y, d, LocalPos, SetLocalPos); }
Tween LocalMoveZ(Transform& t, float z, float d) { return Axis(t, 2, z, d, LocalPos, SetLocalPos); }

// The vector is a distance, not a destination: from (1, 0, 0) a delta of (2, 0, 0) leads to (3, 0,
// 0) when nothing else moves the object.
Tween BlendableMoveBy(Transform& t, const glm::vec3& worldDelta, float duration) {
  Transform* tr = &t;
  return By(
      Target(t), [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, worldDelta, duration);
}
Tween BlendableLocalMoveBy(Transform& t, const glm::vec3& localDelta, float duration) {
  Transform* tr = &t;
  return By(
      Target(t), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, localDelta,
      duration);
}

// Only the angles read back are wrapped; the end is used as given. An object at 350 reads as -10,
// so an end of 10 turns by 20 rather than back by 340, while an end of 360 from 0 still makes a
// full turn.
Tween Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return Wrapped(tr->eulerAngles()); }, [tr](glm::vec3 v) { tr->SetEulerAngles(v); },
      worldEulerDegrees, duration);
}
// A quaternion holds an orientation, not a number of turns, so an end of 360 degrees equals no
// turn; use Rotate for full turns.
Tween RotateQuaternion(Transform& t, const glm::quat& worldEnd, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return tr->rotation(); }, [tr](glm::quat q) { tr->SetRotation(q); }, worldEnd, duration);
}
// Wraps the angles as Rotate does, but relative to the parent: a local 270 reads as -90, so an end
// of 0 turns by 90.
Tween LocalRotate(Transform& t, const glm::vec3& localEulerDegrees, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return Wrapped(tr->localEulerAngles()); }, [tr](glm::vec3 v) { tr->SetLocalEulerAngles(v); },
      localEulerDegrees, duration);
}
Tween LocalRotateQuaternion(Transform& t, const glm::quat& localEnd, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return tr->localRotation; }, [tr](glm::quat q) { tr->localRotation = q; }, localEnd, duration);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration) {
  Transform* tr = &t;
  return To(
      Target(t), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, end, duration);
}
Tween Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, glm::vec3(uniformEnd), duration); }
Tween ScaleX(Transform& t, float x, float d) { return Axis(t, 0, x, d, LocalScale, SetLocalScale); }
Tween ScaleY(Transform& t, float y, float d) { return Axis(t, 1, y, d, LocalScale, SetLocalScale); }
Tween ScaleZ(Transform& t, float z, float d) { return Axis(t, 2, z, d, LocalScale, SetLocalScale); }

// Works on the local position, so the punch is given in the parent's space and is carried along
// when the parent moves.
Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  Transform* tr = &t;
  return Punch(
      Target(t), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, punch, duration,
      vibrato, elasticity);
}
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  Transform* tr = &t;
  return Punch(
      Target(t), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, punch, duration, vibrato,
      elasticity);
}
// The strength is in degrees per axis, but the value read and written is the quaternion, so no
// Euler angles are read back.
Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato, float elasticity) {
  Transform* tr = &t;
  return Punch(
      Target(t), [tr] { return tr->localRotation; }, [tr](glm::quat q) { tr->localRotation = q; }, punchDegrees,
      duration, vibrato, elasticity);
}

Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  Transform* tr = &t;
  return Shake(
      Target(t), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, duration, strength,
      vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
  Transform* tr = &t;
  return Shake(
      Target(t), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, duration, strength,
      vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato, float randomness,
                    bool fadeOut) {
  Transform* tr = &t;
  return Shake(
      Target(t), [tr] { return tr->localRotation; }, [tr](glm::quat q) { tr->localRotation = q; }, duration,
      strengthDegrees, vibrato, randomness, fadeOut);
}
// Here duration comes before strength, the other way round from the punch functions; in this form
// both are floats, so swapping them still compiles. A strength of 0.5 shakes x, y and z alike;
// pass a vector with z = 0 to stay in the plane.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

} // namespace eng::Tweens
