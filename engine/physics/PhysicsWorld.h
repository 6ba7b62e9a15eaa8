#pragma once
// The physics world (Bullet): rigid bodies, static colliders and triggers of
// the loaded scenes, stepped at a fixed rate inside the frame.
//
// At the frame's fixed phase the world runs as many whole steps of
// `fixedStep` seconds as the scaled time owes it (none while the game is
// paused, two a frame at double speed), at most `maxStepsPerFrame`; time
// beyond that is dropped so a slow frame cannot snowball. A body therefore
// moves the same at any frame rate. Each step:
//   1. bodies and colliders enabled or disabled since the last step join or
//      leave; settings and pending forces are handed over;
//   2. kinematic bodies, static colliders and triggers take their
//      transforms (a changed scale rebuilds the shape);
//   3. Bullet simulates one step;
//   4. awake dynamic bodies write their poses to their transforms;
//   5. triggers raise their entered and exited events.
// An engine module: Engine::Current().Module<PhysicsWorld>().
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

namespace eng {

class Engine;
class Collider;
class Rigidbody;
struct Ray;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};  // world space
  glm::vec3 normal{0}; // unit, world space, facing the ray
  float distance = 0;  // world units from the ray's origin
};

class PhysicsWorld {
public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world if one was made; null otherwise.
  static PhysicsWorld* Find();

  float fixedStep = 1.0f / 60.0f; ///< Seconds of one step. [> 0]
  int maxStepsPerFrame = 4;       ///< Steps at most in one frame. [>= 1]
  void SetGravity(const glm::vec3& unitsPerSecondSquared);
  glm::vec3 gravity() const;

  // The fixed phase calls this with the frame's scaled time.
  void Advance(float seconds);
  // One step now, whatever time is owed.
  void Step();
  std::int64_t stepCount() const { return steps_; }

  // The nearest collider the ray meets within maxDistance, on a layer in
  // layerMask (bit per SceneObject::layer, -1 for all); triggers only when asked.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1000.0f, int layerMask = -1,
                                    bool hitTriggers = false);

  // Component side: joining takes effect at the next step; leaving drops
  // the Bullet side at once (the component may be about to go).
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  glm::vec3 VelocityOf(const Rigidbody& body) const;
  glm::vec3 AngularVelocityOf(const Rigidbody& body) const;
  bool IsSleeping(const Rigidbody& body) const;
  int bodyCount() const;

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  int hook_ = 0;
  float owed_ = 0; // seconds not yet stepped
  std::int64_t steps_ = 0;
};

} // namespace eng
