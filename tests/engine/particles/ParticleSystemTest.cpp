// The CPU particle simulation: emission by rate and bursts, lifetimes,
// gravity, stop and clear, and determinism per seed.
#include "engine/particles/ParticleSystem.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
  // The settings are made before the component is added, because adding it to a live object is
  // what starts a playOnAwake system. The object owns the system afterwards; the returned pointer
  // only borrows it.
  eng::ParticleSystem* MakeSystem(bool playOnAwake = false) {
    auto* object = Make("Sparks");
    auto owned = std::make_unique<eng::ParticleSystem>();
    owned->playOnAwake = playOnAwake;
    owned->emissionRate = 30;
    owned->startLifetime = 0.5f;
    return static_cast<eng::ParticleSystem*>(object->AddComponent(std::move(owned)));
  }
};

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndLifetimeCapsThePopulation) {
  auto* ps = MakeSystem();
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  RunFor(0.25);
  EXPECT_NEAR(ps->particleCount(), 7, 1); // 30 per second for a quarter second
  RunFor(2);
  EXPECT_NEAR(ps->particleCount(), 15, 1); // 30 per second living half a second
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsByItself) {
  auto* ps = MakeSystem(true);
  // No frame has run yet: adding the component alone has started it.
  EXPECT_TRUE(ps->isPlaying());
  RunFor(0.2);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
  auto* ps = MakeSystem();
  ps->emissionRate = 0;
  ps->looping = false;
  ps->duration = 1;
  ps->startLifetime = 5;
  // Each entry is a time and a count, deliberately given out of order, so the toggle below has to
  // sort them before Play.
  ps->bursts = {{0.5f, 4}, {0, 10}};
  ps->object().SetActive(false); // bursts are sorted on enable
  ps->object().SetActive(true);
  ps->Play();
  RunFrames(1);
  // Only the burst at time 0 has fired. The one at 0.5 seconds adds its 4 later, and the lifetime
  // of 5 keeps all 14 alive to the end.
  EXPECT_EQ(ps->particleCount(), 10);
  RunFor(0.6);
  EXPECT_EQ(ps->particleCount(), 14);
  RunFor(2);
  EXPECT_EQ(ps->particleCount(), 14); // one cycle only
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieAndClearRemovesThem) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFor(0.3);
  ASSERT_GT(ps->particleCount(), 0);
  ps->Stop();
  // Longer than the half-second lifetime, so even a particle emitted just before Stop is gone.
  RunFor(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  RunFor(0.3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndColourFades) {
  auto* ps = MakeSystem();
  ps->emissionRate = 0;
  ps->startSpeed = 0;
  ps->gravity = 1;
  ps->startLifetime = 10;
  ps->Emit(1);
  // Steps the effect by one second directly, without running engine frames.
  ps->Simulate(1);
  ASSERT_EQ(ps->particleCount(), 1);
  const eng::Particle& p = ps->particles()[0];
  // A gravity of 1 stands for 9.81 units per second squared, so one second from rest gives that
  // speed downwards.
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3);
  EXPECT_LT(p.position.y, -4.0f);
  // One second of a ten-second life has passed, so alpha has gone a tenth of the way from 1 to 0.
  EXPECT_NEAR(ps->ColorAt(p).a, 0.9f, 1e-4); // default end colour fades alpha to 0
}

TEST_F(ParticleSystemTest, MaxParticlesDropsTheExcess) {
  auto* ps = MakeSystem();
  ps->maxParticles = 5;
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 5);
}

// Each system draws from its own seeded generator: equal seeds give equal velocities, and an
// effect must not shift the global random sequence that other code relies on.
TEST_F(ParticleSystemTest, SameSeedSameParticlesAndGlobalRandomUntouched) {
  auto* a = MakeSystem();
  auto* b = MakeSystem();
  a->seed = b->seed = 7;
  const auto before = eng::Random::GetState();
  a->Emit(3);
  b->Emit(3);
  EXPECT_EQ(eng::Random::GetState(), before);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesTheEffect) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFor(0.2);
  const int count = ps->particleCount();
  eng::Time::SetTimeScale(0);
  RunFor(1);
  // The time scale is set through a static call and not on this system, so the test puts it back.
  eng::Time::SetTimeScale(1);
  // Had time gone on, the count would have risen from about 6 to about 15.
  EXPECT_EQ(ps->particleCount(), count);
}

} // namespace
