#pragma once
// A small CPU particle effect: sparks, puffs, confetti. Particles are born at
// the object (in a cone around its +Y axis) or over the surface of a mesh
// (flying out along its normals), fly with a start speed, fall
// with gravity, shrink and fade from their start colour to the end colour,
// and die after their lifetime. The renderer draws them as camera-facing
// squares; the simulation runs headless in OnUpdate on scaled time, so a
// paused game freezes its effects.
//
// Each system draws from its own seeded generator, not the global one: an
// effect never shifts the story's random sequence, and a seed gives the same
// particles on every run.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/Material.h"
#include "engine/render/model/MeshData.h"

namespace eng {

struct ParticleBurst {
  float time = 0; ///< Seconds after Play. [>= 0]
  int count = 10; ///< Particles emitted at once. [0, maxParticles]
  static void Reflect(Fields<ParticleBurst>& f);
};

enum class ParticleShape : std::uint8_t {
  Cone,         // at the object, in a cone around its +Y axis
  Mesh,         // over `shapeMesh`, placed, turned and sized by this object
  MeshRenderer, // over `shapeRenderer`'s mesh, wherever that renderer is now
};

class MeshRenderer;

struct Particle {
  glm::vec3 position; // world units (world space) or local to the object
  glm::vec3 velocity; // units per second
  float age = 0;      // seconds since birth
  float lifetime = 1; // seconds
  float size = 0.1f;  // world units
};

class ParticleSystem : public Component {
public:
  ENG_TYPE(ParticleSystem)

  float duration = 1.0f;   ///< Seconds of one emission cycle. [> 0]
  bool looping = true;     ///< Start a new cycle when one ends.
  bool playOnAwake = true; ///< Play when first enabled.
  float emissionRate = 10; ///< Particles per second while emitting. [>= 0]
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;     ///< Live particles at most; births beyond are dropped. [1, 10000]
  float startLifetime = 1.0f; ///< Seconds. [> 0]
  float startSpeed = 1.0f;    ///< Units per second. [any]
  float startSize = 0.1f;     ///< World units. [>= 0]
  float endSizeFactor = 1.0f; ///< Size at death as a multiple of the start size. [>= 0]
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0}; ///< Colour at death; the default fades out.
  float gravity = 0;          ///< Multiples of 9.81 units/s² pulling towards -Y. [any]
  float coneAngle = 25;       ///< Half-angle of the emission cone around +Y, degrees. [0, 180]
  float radius = 0;           ///< Cone: birth points lie within this distance of the object, units. [>= 0]
  ParticleShape shape = ParticleShape::Cone;
  PrimitiveShape shapeMesh = PrimitiveShape::Sphere; ///< Mesh: the primitive particles are born on.
  Ref<MeshRenderer> shapeRenderer;                   ///< MeshRenderer: the renderer particles are born on.
  bool worldSpace = true;                            ///< Particles stay where born when the object moves.
  std::uint32_t seed = 1;                            ///< Start of this system's random sequence.
  AssetRef<Material> material;                       ///< Texture and tint; empty draws soft round dots.

  void Play();
  void Stop();  // stops emitting; live particles finish their lives
  void Clear(); // removes every live particle
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Emits n particles at once (clamped by maxParticles).
  void Emit(int n);
  // Advances the simulation; OnUpdate calls it with the frame's scaled time.
  void Simulate(float seconds);

  // Colour and size of a particle at its age.
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

private:
  float NextFloat(); // 0..1 from this system's generator
  // A birth point and direction in world space for the mesh shapes; false
  // when the shape has nothing to be born on (its renderer is gone).
  bool MeshBirth(glm::vec3& position, glm::vec3& direction);
  void Step(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, awoken_ = false;
  float cycleTime_ = 0; // seconds into the current cycle
  float emitCarry_ = 0; // fractional particles owed by the rate
  std::size_t nextBurst_ = 0;
  std::uint32_t state_ = 0;
};

} // namespace eng

ENG_ENUM_NAMES(eng::ParticleShape,
               {{eng::ParticleShape::Cone, "Cone"},
                {eng::ParticleShape::Mesh, "Mesh"},
                {eng::ParticleShape::MeshRenderer, "MeshRenderer"}});
