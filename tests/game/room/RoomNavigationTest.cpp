// The shipped room's navigation mesh: a character that appears at any of
// the room's points (spawn points among them) walks to every other one,
// all the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Loader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/room/characters/Point.h"
#include "support/EngineTest.h"

namespace {

TEST(RoomNavigationTest, EveryPointReachesEveryOther) {
  eng::Engine engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  eng::LogCapture log;
  eng::Scene* scene = engine.scenes().CreateScene("Room");
  eng::SceneObject* room =
      eng::Instantiate(*engine.assets().LoadTemplate("room/StreamerRoom.json"), scene->CreateObject("Room"));
  ASSERT_TRUE(room->GetComponentInChildren<eng::NavMeshSurface>()->Build());
  // The places on the floor; camera points hang in the air.
  std::vector<game::Point*> points;
  for (game::Point* point : room->GetComponentsInChildren<game::Point>())
    if (point->transform().position().y < 0.1f) points.push_back(point);
  ASSERT_GE(points.size(), 10u);
  auto* walker = scene->CreateObject("Walker");
  auto* agent = walker->AddComponent<eng::NavAgent>();
  agent->radius = 0.22f;
  for (const game::Point* from : points) {
    for (const game::Point* to : points) {
      if (to == from) continue;
      SCOPED_TRACE(from->object().name + " -> " + to->object().name);
      walker->transform().SetPosition(from->transform().position());
      engine.RunFrames(1);
      agent->SetDestination(to->transform().position());
      ASSERT_TRUE(agent->RequestPath());
      for (int frame = 0; frame < 60 * 20 && !agent->reachedDestination(); ++frame) engine.RunFrames(1);
      EXPECT_EQ(agent->pathStatus(), eng::NavPathStatus::Complete);
      const glm::vec3 at = walker->transform().position(), goal = to->transform().position();
      EXPECT_LT(glm::length(glm::vec2(at.x - goal.x, at.z - goal.z)), 0.15f);
    }
  }
}

} // namespace
