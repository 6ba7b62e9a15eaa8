/*
 * Simulates particles on the CPU from birth to death. OnUpdate feeds the frame's time to Simulate,
 * which cuts it into short steps; each Step ages, moves and culls the living, then calls Emit for
 * what the rate and the bursts owe. Play resets the emission clock and Step wraps it at the end of
 * a looping cycle. Emitting and playing end separately, so live particles finish their lives after
 * Stop.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/RenderWorld.h"

namespace eng {

void ParticleBurst::Reflect(Fields<ParticleBurst>& f) {
  f("time", &ParticleBurst::time)("count", &ParticleBurst::count);
}

ENG_REFLECT(ParticleSystem, Component) {
  f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping)(
      "playOnAwake", &ParticleSystem::playOnAwake)("emissionRate", &ParticleSystem::emissionRate)(
      "bursts", &ParticleSystem::bursts)("maxParticles", &ParticleSystem::maxParticles)(
      "startLifetime", &ParticleSystem::startLifetime)("startSpeed", &ParticleSystem::startSpeed)(
      "startSize", &ParticleSystem::startSize)("endSizeFactor", &ParticleSystem::endSizeFactor)(
      "startColor", &ParticleSystem::startColor)("endColor", &ParticleSystem::endColor)(
      "gravity", &ParticleSystem::gravity)("coneAngle", &ParticleSystem::coneAngle)("radius", &ParticleSystem::radius)(
      "shape", &ParticleSystem::shape)("shapeMesh", &ParticleSystem::shapeMesh)(
      "shapeRenderer", &ParticleSystem::shapeRenderer)("worldSpace", &ParticleSystem::worldSpace)(
      "seed", &ParticleSystem::seed)("material", &ParticleSystem::material);
}

namespace {
constexpr float kGravity = 9.81f; // units per second squared
constexpr float kMaxStep = 0.1f;  // longer frames are simulated in pieces
} // namespace

// Starts a fresh cycle only when nothing is playing. After Stop, with particles still alive, it
// resumes emission at the point in the cycle where it broke off.
void ParticleSystem::Play() {
  if (!playing_) {
    cycleTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
  }
  // Zero is a fixed point of xorshift: from it every draw would be 0, so a seed of 0 becomes 1.
  if (state_ == 0) state_ = seed ? seed : 1;
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::NextFloat() {
  // xorshift32: tiny and plenty for sparks.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int n) {
  if (state_ == 0) state_ = seed ? seed : 1;
  // Room is negative when maxParticles was lowered below the live count; n then goes negative too
  // and the loop emits nothing.
  const int room = std::clamp(maxParticles, 1, 10000) - particleCount();
  n = std::min(n, room);
  const Transform& t = transform();
  const glm::quat rotation = worldSpace ? t.rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 origin = worldSpace ? t.position() : glm::vec3(0);
  const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < n; ++i) {
    if (shape != ParticleShape::Cone) {
      glm::vec3 position, direction;
      if (!MeshBirth(position, direction)) return;
      Particle p;
      // MeshBirth answers in world space, so a system with local particles converts the point and
      // turns the direction back.
      p.position = worldSpace ? position : t.InverseTransformPoint(position);
      p.velocity = (worldSpace ? direction : glm::inverse(t.rotation()) * direction) * startSpeed;
      p.lifetime = std::max(startLifetime, 1e-3f);
      p.size = std::max(startSize, 0.0f);
      particles_.push_back(p);
      continue;
    }
    // A direction within the cone around +Y, spread evenly over its cap.
    const float cosTheta = 1 - NextFloat() * (1 - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * NextFloat();
    const glm::vec3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    const glm::vec3 offset = dir * (radius * NextFloat());
    Particle p;
    p.position = origin + rotation * offset;
    p.velocity = rotation * dir * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = std::max(startSize, 0.0f);
    particles_.push_back(p);
  }
}

bool ParticleSystem::MeshBirth(glm::vec3& position, glm::vec3& direction) {
  const MeshRenderer* renderer = shape == ParticleShape::MeshRenderer ? shapeRenderer.Get() : nullptr;
  if (shape == ParticleShape::MeshRenderer && !renderer) return false;
  const MeshData& mesh = PrimitiveMesh(renderer ? renderer->mesh : shapeMesh, MeshDetail::Low);
  if (mesh.vertices.empty()) return false;
  const Transform& at = renderer ? renderer->transform() : transform();
  // Picks a vertex by rounding: with 5 vertices the product runs from 0 to just under 4, and
  // adding 0.5 gives indices 0 to 4.
  const auto index = static_cast<std::size_t>(NextFloat() * static_cast<float>(mesh.vertices.size() - 1) + 0.5f);
  const Vertex& v = mesh.vertices[index];
  const glm::mat4 world = at.WorldMatrix();
  position = glm::vec3(world * glm::vec4(v.position, 1));
  const glm::vec3 normal = glm::mat3(world) * v.normal;
  direction = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
  return true;
}

void ParticleSystem::Simulate(float seconds) {
  while (seconds > 0) {
    // A frame of 0.25 s runs as steps of 0.1, 0.1 and 0.05.
    const float dt = std::min(seconds, kMaxStep);
    Step(dt);
    seconds -= dt;
  }
}

void ParticleSystem::Step(float dt) {
  // Age, move and cull the living.
  const glm::vec3 fall{0, -gravity * kGravity, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Without emission, playing lasts until the last particle dies; OnUpdate then stops simulating.
  if (!emitting_) {
    playing_ = !particles_.empty();
    return;
  }
  // Emit by rate and by the bursts whose time has come in this cycle.
  const float cycle = std::max(duration, 1e-3f);
  float remaining = dt;
  while (remaining > 0 && emitting_) {
    // Cuts the step at the cycle's end, so the rest of dt counts towards the next cycle from time
    // 0.
    const float step = std::min(remaining, cycle - cycleTime_);
    emitCarry_ += std::max(emissionRate, 0.0f) * step;
    // At 10 per second a step of 0.05 s owes 0.5: the first such step emits none, the second emits
    // one.
    const int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Emit(due);
    cycleTime_ += step;
    remaining -= step;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_; ++nextBurst_)
      Emit(std::max(bursts[nextBurst_].count, 0));
    if (cycleTime_ >= cycle) {
      if (!looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      nextBurst_ = 0;
    }
  }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  return Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // A size of 0.1 with a factor of 0.5 is 0.075 halfway through life.
  return p.size * (1 + (endSizeFactor - 1) * t);
}

void ParticleSystem::OnEnable() {
  // Step walks the bursts with a cursor that halts at the first one not yet due, so they must be
  // in time order.
  std::sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->particles, this);
  // Only the first enable starts it; enabling again later leaves the playing state as it was.
  if (playOnAwake && !awoken_) Play();
  awoken_ = true;
}

void ParticleSystem::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->particles, this);
}

void ParticleSystem::OnUpdate() {
  if (playing_) Simulate(Time::deltaTime());
}

} // namespace eng
