// Particle effects by type (the game's own) and by key (the story's).
#include <gtest/gtest.h>

#include <set>

#include "RoomFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/model/MeshRenderer.h"
#include "game/room/particles/ParticleHandler.h"

namespace {

// Effects are built from templates of two nested systems, so a test can tell whether a call
// reaches the child or just the root.
class ParticlesTest : public testing_support::RoomFixture {
protected:
  // Only the root is kept from playing on awake, so a root seen playing was started by the
  // service. The child gets the same shape, because shaped plays must reach both.
  static eng::TemplateRef Effect(const char* name, const char* shape = "Cone") {
    return Template(
        {{"name", name},
         {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"shape", shape}}}},
         {"children", {{{"name", "Sparks"}, {"components", {{{"type", "ParticleSystem"}, {"shape", shape}}}}}}}});
  }
};

// Several definitions may share a type, and a play picks one of them.
TEST_F(ParticlesTest, ATypePlaysOneOfItsTemplatesAtTheParent) {
  particles->particleDefinitions = {{game::ParticleType::Puf, Effect("PuffA")},
                                    {game::ParticleType::Spark, Effect("Spark")},
                                    {game::ParticleType::Puf, Effect("PuffB")}};
  auto* parent = Make("Table");
  std::set<std::string> seen;
  // With an even choice between two templates, the odds of 20 plays missing one of them are 2 in
  // 2^20, about one in 524,000.
  for (int i = 0; i < 20; ++i) {
    eng::ParticleSystem* played = particles->PlayParticleByType(game::ParticleType::Puf, *parent);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->object().parent(), parent);
    EXPECT_EQ(played->transform().localPosition, glm::vec3(0));
    EXPECT_TRUE(played->isPlaying());
    seen.insert(played->object().name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"PuffA", "PuffB"}));
  // A type without a definition gives null and plays nothing.
  EXPECT_EQ(particles->PlayParticleByType(game::ParticleType::Gum, *parent), nullptr);
  EXPECT_EQ(particles->GetParticleByType(game::ParticleType::CharacterReveal), nullptr);
}

TEST_F(ParticlesTest, ShapedPlaysGiveTheirShapeToTheSystemsThatTakeOne) {
  particles->particleDefinitions = {{game::ParticleType::Puf, Effect("Meshy", "Mesh")},
                                    {game::ParticleType::Gum, Effect("Skinned", "MeshRenderer")}};
  auto* parent = Make("Prop");
  auto* renderer = parent->AddComponent<eng::MeshRenderer>();
  eng::ParticleSystem* puff =
      particles->PlayParticleByType(game::ParticleType::Puf, *parent, eng::PrimitiveShape::Cylinder);
  // The search takes in the played object itself as well as its child, so both systems are
  // checked.
  for (auto* ps : puff->object().GetComponentsInChildren<eng::ParticleSystem>())
    EXPECT_EQ(ps->shapeMesh, eng::PrimitiveShape::Cylinder);
  eng::ParticleSystem* gum = particles->PlayParticleByType(game::ParticleType::Gum, *parent, *renderer);
  for (auto* ps : gum->object().GetComponentsInChildren<eng::ParticleSystem>())
    EXPECT_EQ(ps->shapeRenderer.Get(), renderer);
  // The renderer-shaped system is born where the renderer's mesh is.
  parent->transform().localPosition = {5, 0, 0};
  // Emitted after the parent moved, so these particles show where the renderer is now, not where
  // it was when the effect was played. The tolerance is half a unit and a little for rounding.
  gum->Emit(10);
  for (const eng::Particle& p : gum->particles()) EXPECT_NEAR(p.position.x, 5, 0.51f);
}

TEST_F(ParticlesTest, KeysPlayAndStopTheHandlersEffects) {
  auto* fireplace = Make("Fireplace");
  // Inactive until its list is filled, because a handler listens only while it is enabled.
  fireplace->SetActive(false);
  auto* handler = fireplace->AddComponent<game::ParticleHandler>();
  // One entry can answer to several keys; the spawned copy is stored under the key that was
  // played.
  handler->particles = {{{"fire", "smoke"}, Effect("Fire")}, {{"confetti"}, Effect("Confetti")}};
  fireplace->SetActive(true);

  particles->StopParticleByID("fire"); // never played: nothing happens
  particles->PlayParticleByID("fire");
  ASSERT_EQ(fireplace->childCount(), 1u);
  eng::ParticleSystem* fire = handler->spawnedParticles.at("fire").Get();
  EXPECT_TRUE(fire->isEmitting());
  particles->StopParticleByID("fire");
  EXPECT_FALSE(fire->isEmitting());
  EXPECT_EQ(fireplace->childCount(), 1u); // the copy stays to let its particles finish
  // The key is forgotten at the stop although the copy lives on, so the two checks together
  // separate the handler's record from the object in the scene.
  EXPECT_EQ(handler->spawnedParticles.count("fire"), 0u);

  particles->PlayParticleByID("rain"); // no handler lists it
  EXPECT_EQ(fireplace->childCount(), 1u);
  fireplace->SetActive(false);
  particles->PlayParticleByID("confetti"); // a disabled handler does not listen
  EXPECT_EQ(fireplace->childCount(), 1u);
}

} // namespace
