// Navigation: the mesh built from ground and obstacles, agents walking
// around obstacles, unreachable destinations, placement from outside and
// the crowd resting while nobody walks.
#include <functional>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

// A 10 x 10 floor around the origin with a wall across the middle (x from
// -3 to 5 at z = 0) and, in the far corner, a pen walled off on all sides.
class NavTest : public EngineTest {
protected:
  NavTest() {
    room = Make("Room");
    surface = room->AddComponent<eng::NavMeshSurface>();
    auto* floor = Make("Floor", room);
    floor->transform().localScale = {10, 1, 10};
    floor->AddComponent<eng::NavGround>();
    AddWall("Middle Wall", {1, 0, 0}, {8, 1, 0.2f});
    // The pen: a 1.6 x 1.6 square of walls centred at (-3.5, 0, 3.5).
    AddWall("Pen North", {-3.5f, 0, 4.3f}, {1.8f, 1, 0.2f});
    AddWall("Pen South", {-3.5f, 0, 2.7f}, {1.8f, 1, 0.2f});
    AddWall("Pen West", {-4.3f, 0, 3.5f}, {0.2f, 1, 1.8f});
    AddWall("Pen East", {-2.7f, 0, 3.5f}, {0.2f, 1, 1.8f});
    RunFrames(1); // the surface builds before its first update
  }

  void AddWall(const char* name, glm::vec3 at, glm::vec3 size) {
    auto* wall = Make(name, room);
    wall->transform().localPosition = at;
    wall->transform().localScale = size;
    wall->AddComponent<eng::NavObstacle>();
  }

  eng::NavAgent* AddAgent(const char* name, glm::vec3 at) {
    auto* object = Make(name);
    object->transform().SetPosition(at);
    return object->AddComponent<eng::NavAgent>();
  }

  // Walks until the agent reports reached (or the time is up), calling
  // `each` with its position every frame.
  bool WalkTo(eng::NavAgent* agent, glm::vec3 to, const std::function<void(glm::vec3)>& each = {}) {
    agent->SetDestination(to);
    if (!agent->RequestPath()) return false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
      RunFrames(1);
      if (each) each(agent->transform().position());
      if (agent->reachedDestination()) return true;
    }
    return false;
  }

  eng::SceneObject* room = nullptr;
  eng::NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, TheMeshCoversTheFloorButNotTheObstacles) {
  const eng::NavMesh* mesh = engine.Module<eng::NavSystem>().navMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(surface->polygonCount(), 0);
  auto walkable = [mesh](glm::vec3 p) {
    glm::vec3 at;
    return mesh->NearestPoint(p, {0.5f, 1, 0.5f}, at) &&
        glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.x, p.z)) < 0.01f;
  };
  EXPECT_TRUE(walkable({2, 0, 2}));
  EXPECT_FALSE(walkable({1, 0, 0}));       // in the wall
  EXPECT_FALSE(walkable({1, 0, 0.2f}));    // within the agents' radius of it
  EXPECT_FALSE(walkable({-4.9f, 0, -2}));  // at the floor's edge
  EXPECT_TRUE(walkable({-3.5f, 0, 3.5f})); // inside the pen: ground, but an island
}

TEST_F(NavTest, AnAgentWalksAroundAnObstacleToItsDestination) {
  eng::NavAgent* agent = AddAgent("Walker", {2, 0, -2});
  float closestToWall = 100;
  bool crossedTheWall = false;
  float fastest = 0;
  const bool reached = WalkTo(agent, {2, 0, 2}, [&](glm::vec3 p) {
    if (p.x > -3 && p.x < 5) closestToWall = std::min(closestToWall, std::abs(p.z));
    crossedTheWall |= p.x > -3 && p.x < 5 && std::abs(p.z) < 0.1f;
    fastest = std::max(fastest, glm::length(agent->velocity()));
  });
  ASSERT_TRUE(reached);
  EXPECT_FALSE(crossedTheWall);
  EXPECT_GT(closestToWall, 0.15f);
  EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(2, 0, 2)), agent->stoppingDistance + 0.05f);
  EXPECT_EQ(agent->pathStatus(), eng::NavPathStatus::Complete);
  EXPECT_LE(fastest, agent->maxSpeed + 1e-3f);
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f); // stopped at the end
}

TEST_F(NavTest, SomeoneStandingNearTheWayDoesNotHoldAWalkerBack) {
  for (const float apart : {0.6f, 1.7f, 2.5f}) {
    SCOPED_TRACE(apart);
    eng::NavAgent* stander = AddAgent("Stander", {0.5f + apart, 0, 2.5f});
    eng::NavAgent* walker = AddAgent("Walker", {-4, 0, 0.8f});
    ASSERT_TRUE(WalkTo(walker, {0.5f, 0, 2.5f}));
    EXPECT_EQ(walker->pathStatus(), eng::NavPathStatus::Complete);
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(0.5f, 0, 2.5f)), 0.15f);
    eng::DestroyImmediate(&stander->object());
    eng::DestroyImmediate(&walker->object());
  }
}

TEST_F(NavTest, AnUnreachableDestinationIsReportedAndNotWalkedIntoAWall) {
  eng::NavAgent* agent = AddAgent("Walker", {-1, 0, 3.5f});
  bool enteredThePen = false;
  const bool reached = WalkTo(agent, {-3.5f, 0, 3.5f}, [&](glm::vec3 p) {
    enteredThePen |= p.x < -2.6f && p.x > -4.4f && p.z > 2.6f && p.z < 4.4f;
  });
  ASSERT_TRUE(reached); // it stops where it can get no nearer (or wedges in the gap by the pen)
  EXPECT_EQ(agent->pathStatus(), eng::NavPathStatus::Partial);
  EXPECT_FALSE(enteredThePen);
  EXPECT_TRUE(log.Contains("NavAgent 'Walker': cannot reach its destination") ||
              log.Contains("NavAgent 'Walker': stuck on its way"));
}

TEST_F(NavTest, ADestinationFarFromAnyGroundIsRefusedAndTheAgentStays) {
  eng::NavAgent* agent = AddAgent("Walker", {2, 0, 2});
  agent->SetDestination({40, 0, 40});
  EXPECT_FALSE(agent->RequestPath());
  EXPECT_EQ(agent->pathStatus(), eng::NavPathStatus::Invalid);
  EXPECT_TRUE(agent->reachedDestination());
  RunFrames(30);
  EXPECT_EQ(agent->transform().position(), glm::vec3(2, 0, 2));
}

TEST_F(NavTest, MovingTheObjectFromOutsidePutsTheAgentThereAndDropsItsWalk) {
  eng::NavAgent* agent = AddAgent("Walker", {2, 0, -2});
  agent->SetDestination({-2, 0, -2});
  ASSERT_TRUE(agent->RequestPath());
  RunFrames(10);
  agent->transform().SetPosition({3, 0, 3}); // placed at a spawn point
  RunFrames(5);
  EXPECT_TRUE(agent->reachedDestination());
  EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(3, 0, 3)), 1e-3f);
  ASSERT_TRUE(WalkTo(agent, {3, 0, 1}));
}

TEST_F(NavTest, TheCrowdRestsWhileNobodyWalks) {
  eng::NavAgent* agent = AddAgent("Walker", {2, 0, 2});
  RunFrames(30);
  auto& nav = engine.Module<eng::NavSystem>();
  EXPECT_EQ(nav.crowdSteps(), 0);
  ASSERT_TRUE(WalkTo(agent, {3, 0, 3}));
  const int steps = nav.crowdSteps();
  EXPECT_GT(steps, 0);
  RunFrames(30);
  EXPECT_EQ(nav.crowdSteps(), steps);
}

TEST_F(NavTest, ALowerMaximumSpeedTakesLonger) {
  auto timeFor = [&](float speed) {
    eng::NavAgent* agent = AddAgent("Walker", {2, 0, 2});
    agent->SetMaxSpeed(speed);
    int frames = 0;
    WalkTo(agent, {2, 0, 4.5f}, [&](glm::vec3) { ++frames; });
    eng::DestroyImmediate(&agent->object());
    return frames;
  };
  const int fast = timeFor(2), slow = timeFor(0.5f);
  EXPECT_GT(slow, fast * 3);
}

TEST_F(NavTest, AgentsWithoutAMeshStayAndSaySo) {
  room->SetActive(false); // takes the mesh away
  eng::NavAgent* agent = AddAgent("Walker", {2, 0, 2});
  agent->SetDestination({3, 0, 3});
  EXPECT_FALSE(agent->RequestPath());
  EXPECT_TRUE(log.Contains("NavAgent 'Walker': not on a navigation mesh"));
  room->SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(WalkTo(agent, {3, 0, 3}));
}

TEST_F(NavTest, GroundThatObstaclesCoverEntirelyGivesAClearError) {
  auto* blocked = Make("Blocked");
  auto* other = blocked->AddComponent<eng::NavMeshSurface>();
  auto* floor = Make("Floor", blocked);
  floor->AddComponent<eng::NavGround>();
  auto* crate = Make("Crate", blocked);
  crate->transform().localScale = {2, 1, 2};
  crate->AddComponent<eng::NavObstacle>();
  EXPECT_FALSE(other->Build());
  EXPECT_TRUE(log.Contains("NavMeshSurface 'Blocked': no navigation mesh"));
}

} // namespace
