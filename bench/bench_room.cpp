// The room at the fixed step: its physics, cameras, navigation and animated
// figures (each benchmark's goal is written above it).
//
// BM_RoomPhysics: one physics step of the furnished room (its walls, floor,
// desk and shelf colliders, the door, the prop places' kinematic props)
// with five dynamic props tumbling about: every two seconds they are thrown
// up again, so most steps have them awake and colliding. Goal: a step
// costs at most 50 us (the time per iteration).
//
// BM_CameraBlend: the main camera's brain over one frame while it blends
// between two virtual cameras that follow and look at a moving target with
// damping and shake with noise (a new blend starts every second). Goal: at
// most 20 us of game logic a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HeadAimRig.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/model/CharacterFigure.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/room/characters/Point.h"
#include "game/room/objects/ObjectService.h"

namespace {

eng::EngineConfig Config() {
  eng::EngineConfig config;
  config.contentRoot = STREAMER_SOURCE_DIR "/content";
  config.waitForLoads = true;
  return config;
}

struct FurnishedRoom {
  FurnishedRoom() : engine(Config()) {
    eng::Log::SetConsoleEnabled(false);
    eng::Random::InitState(7);
    game::Pelno::SetSettings(std::make_shared<game::PelnoSettings>());
    scene = engine.scenes().CreateScene("Bench");
    scene->CreateObject("Pelno")->AddComponent<game::Pelno>();
    eng::Instantiate(*engine.assets().LoadTemplate("room/RoomObjects.json"), scene->CreateObject("Room"));
    // The props of the stories that stay kinematic in their places.
    if (auto* props = game::Pelno::GetService<game::ObjectService>())
      for (const char* key : {"microphone", "hotsauce", "extinguisher", "pizza", "giftbox"}) props->AddObjectByKey(key);
    for (int i = 0; i < 5; ++i) {
      auto* prop = scene->CreateObject("Tumbling Prop");
      auto* collider = prop->AddComponent<eng::Collider>();
      collider->shape = i % 2 ? eng::ColliderShape::Box : eng::ColliderShape::Capsule;
      collider->size = glm::vec3(0.2f, 0.3f, 0.15f);
      collider->radius = 0.08f;
      collider->height = 0.4f;
      prop->AddComponent<eng::Rigidbody>()->mass = 0.5f + 0.3f * static_cast<float>(i);
      tumbling.push_back(prop);
    }
    Throw();
    engine.RunFrames(5); // every body built and in the world
  }

  void Throw() {
    for (std::size_t i = 0; i < tumbling.size(); ++i) {
      eng::SceneObject* prop = tumbling[i];
      prop->transform().localPosition = {-0.8f + 0.4f * static_cast<float>(i), 1.6f,
                                         1.0f + 0.2f * static_cast<float>(i)};
      auto* body = prop->GetComponent<eng::Rigidbody>();
      body->SetVelocity(
          {eng::Random::Range(-1.5f, 1.5f), eng::Random::Range(0.5f, 2.0f), eng::Random::Range(-1.5f, 1.5f)});
    }
  }

  eng::Engine engine;
  eng::Scene* scene = nullptr;
  std::vector<eng::SceneObject*> tumbling;
};

void BM_RoomPhysics(benchmark::State& state) {
  FurnishedRoom room;
  eng::PhysicsWorld& physics = room.engine.Module<eng::PhysicsWorld>();
  int step = 0;
  for (auto _ : state) {
    if (++step % 120 == 0) {
      state.PauseTiming();
      room.Throw();
      state.ResumeTiming();
    }
    physics.Step();
  }
  state.counters["bodies"] = physics.bodyCount();
}
BENCHMARK(BM_RoomPhysics)->Unit(benchmark::kMicrosecond);

struct TwoCameras {
  TwoCameras() : engine(Config()) {
    scene = engine.scenes().CreateScene("Bench");
    auto* main = scene->CreateObject("Main Camera");
    main->tag = "MainCamera";
    main->AddComponent<eng::Camera>();
    brain = main->AddComponent<eng::CameraBrain>();
    brain->defaultBlend = {eng::BlendStyle::EaseInOut, 0.8f};
    target = scene->CreateObject("Streamer");
    noise = std::make_shared<eng::NoiseProfile>();
    noise->positionX = {{7, 0.05f}, {13, 0.02f}};
    noise->pitch = {{6, 2}};
    noise->roll = {{8, 1.2f}};
    for (int i = 0; i < 2; ++i) {
      auto* v = scene->CreateObject(i ? "Point" : "Follower")->AddComponent<eng::VirtualCamera>();
      v->follow = target;
      v->lookAt = target;
      v->followOffset = i ? glm::vec3(1.5f, 1.2f, -1) : glm::vec3(0, 1.5f, -2.5f);
      v->noise().profile = noise;
      cameras[i] = v;
    }
    cameras[1]->SetEnabled(false);
  }
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::CameraBrain* brain = nullptr;
  eng::SceneObject* target = nullptr;
  eng::VirtualCamera* cameras[2] = {nullptr, nullptr};
  std::shared_ptr<eng::NoiseProfile> noise;
};

void BM_CameraBlend(benchmark::State& state) {
  TwoCameras c;
  int frame = 0;
  int blending = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      const int next = (frame / 60) % 2;
      c.cameras[next]->SetEnabled(true);
      c.cameras[1 - next]->SetEnabled(false);
    }
    c.target->transform().localPosition.x = 0.01f * static_cast<float>(frame % 200);
    c.brain->ManualUpdate(eng::Engine::kFixedStep);
    blending += c.brain->IsBlending();
  }
  state.counters["blending_share"] = double(blending) / double(frame);
}
BENCHMARK(BM_CameraBlend)->Unit(benchmark::kMicrosecond);

// The shipped room with its navigation mesh built, and the places its
// walkers go: the room's points on the floor. Every three seconds each
// walker sets off for the next point (walker i to point i + leg), so no two
// share a destination and both benchmarks below walk the same walks.
struct WalkableRoom {
  static constexpr int kLegFrames = 180;

  WalkableRoom() : engine(Config()) {
    eng::Log::SetConsoleEnabled(false);
    eng::Random::InitState(7);
    scene = engine.scenes().CreateScene("Bench");
    room = eng::Instantiate(*engine.assets().LoadTemplate("room/StreamerRoom.json"), scene->CreateObject("Room"));
    surface = room->GetComponentInChildren<eng::NavMeshSurface>();
    surface->Build();
    for (const game::Point* point : room->GetComponentsInChildren<game::Point>())
      if (point->transform().position().y < 0.1f) places.push_back(point->transform().position()); // not cameras
  }

  glm::vec3 Place(int walker, std::int64_t leg) const {
    return places[static_cast<std::size_t>(walker + leg) % places.size()];
  }
  // The leg that starts on this frame, or -1.
  static std::int64_t LegStarting(std::int64_t frame) { return frame % kLegFrames == 0 ? frame / kLegFrames + 1 : -1; }

  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::SceneObject* room = nullptr;
  eng::NavMeshSurface* surface = nullptr;
  std::vector<glm::vec3> places;
};

// Frames per benchmark run: a hundred seconds of walking.
constexpr int kWalkFrames = 6000;

void PerFrame(benchmark::State& state, std::int64_t frames) {
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// BM_NavMeshBuild: the room's navigation mesh built from its floor and
// furniture (the surface's own boxes and settings), as at every game scene
// load that finds no mesh built before. Goal: at most 30 ms.
void BM_NavMeshBuild(benchmark::State& state) {
  WalkableRoom room;
  const std::vector<eng::NavBox> boxes = room.surface->Boxes();
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = eng::NavMesh::Build(boxes, room.surface->settings, error);
    polygons = mesh ? mesh->polygonCount() : 0;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// BM_NavAgents/N: N characters' agents walking the room from point to point
// through our layer (NavSystem's frame step: placement checks, the crowd's
// step, arrivals, transforms). BM_RawCrowd/N: the same walkers on the same
// mesh with DetourCrowd alone, with the same agent and avoidance settings.
// Counter us_per_frame. Goal: ours at most 1.1 x raw.
void BM_NavAgents(benchmark::State& state) {
  WalkableRoom room;
  eng::NavSystem& nav = room.engine.Module<eng::NavSystem>();
  const int walkers = static_cast<int>(state.range(0));
  std::vector<eng::NavAgent*> agents;
  for (int i = 0; i < walkers; ++i) {
    auto* object = room.scene->CreateObject("Walker");
    object->transform().SetPosition(room.Place(i, 0));
    auto* agent = object->AddComponent<eng::NavAgent>();
    agent->radius = 0.22f;
    agents.push_back(agent);
  }
  nav.Update(eng::Engine::kFixedStep); // every agent in the crowd
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (const std::int64_t leg = WalkableRoom::LegStarting(frames); leg >= 0)
      for (int i = 0; i < walkers; ++i) {
        agents[static_cast<std::size_t>(i)]->SetDestination(room.Place(i, leg));
        agents[static_cast<std::size_t>(i)]->RequestPath();
      }
    nav.Update(eng::Engine::kFixedStep);
    ++frames;
  }
  PerFrame(state, frames);
}
BENCHMARK(BM_NavAgents)->Arg(10)->Iterations(kWalkFrames)->Unit(benchmark::kMicrosecond);

void BM_RawCrowd(benchmark::State& state) {
  WalkableRoom room;
  const eng::NavMesh& mesh = *room.engine.Module<eng::NavSystem>().navMesh();
  const int walkers = static_cast<int>(state.range(0));
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(eng::NavSystem::kMaxAgents, 1.0f, mesh.mesh());
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  eng::NavSystem::TuneAvoidance(avoidance);
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtCrowdAgentParams params{};
  params.radius = 0.22f;
  params.height = 1.6f;
  params.maxAcceleration = 8;
  params.maxSpeed = 1.5f;
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
  for (int i = 0; i < walkers; ++i) {
    const glm::vec3 at = room.Place(i, 0);
    crowd->addAgent(&at.x, &params);
  }
  const dtQueryFilter* filter = crowd->getFilter(0);
  const glm::vec3 extents(0.5f, 2.0f, 0.5f); // as our agents search
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (const std::int64_t leg = WalkableRoom::LegStarting(frames); leg >= 0)
      for (int i = 0; i < walkers; ++i) {
        const glm::vec3 to = room.Place(i, leg);
        dtPolyRef ref = 0;
        float nearest[3];
        mesh.query()->findNearestPoly(&to.x, &extents.x, filter, &ref, nearest);
        if (ref) crowd->requestMoveTarget(i, ref, nearest);
      }
    crowd->update(eng::Engine::kFixedStep, nullptr);
    ++frames;
  }
  PerFrame(state, frames);
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawCrowd)->Arg(10)->Iterations(kWalkFrames)->Unit(benchmark::kMicrosecond);

// BM_Animators/N: N streamer figures, each with the streamer's controller
// (the body layer and the masked arm layer over the sitting and standing
// postures, the head aim), one frame of every animator: the state machines
// step and the figures are posed. Every half second a fifth of them start a gesture, so
// blends and a busy mask layer are always under way. Counter us_per_frame.
// Goal: at most 2 us per figure.
void BM_Animators(benchmark::State& state) {
  eng::Engine engine(Config());
  eng::Log::SetConsoleEnabled(false);
  eng::Scene* scene = engine.scenes().CreateScene("Bench");
  eng::AssetRef<eng::AnimatorController> controller(
      engine.assets().Load<eng::AnimatorController>("anim/controllers/Streamer.json"));
  const int count = static_cast<int>(state.range(0));
  eng::SceneObject* look = scene->CreateObject("Look Target");
  look->transform().SetPosition({0.4f, 1.5f, 1});
  std::vector<eng::Animator*> animators;
  for (int i = 0; i < count; ++i) {
    auto* model = scene->CreateObject("Figure");
    model->AddComponent<eng::CharacterFigure>();
    auto* animator = model->AddComponent<eng::Animator>();
    auto* rig = model->AddComponent<eng::HeadAimRig>();
    rig->target = look;
    rig->weight = 0.7f;
    animator->SetController(controller);
    animator->SetBool("isSitting", i % 2 == 0);
    animator->SetInteger("sublayerIndex", i % 2 == 0 ? 1 : 2);
    animators.push_back(animator);
  }
  const char* gestures[] = {"wave", "laugh", "wavemask", "talk", "phonemask", "clap", "nod", "eatmask"};
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (frames % 30 == 0)
      for (int i = static_cast<int>(frames / 30 % 5); i < count; i += 5)
        animators[static_cast<std::size_t>(i)]->SetTrigger(gestures[(frames / 30 + i) % 8]);
    for (eng::Animator* animator : animators) animator->Step(eng::Engine::kFixedStep);
    for (eng::Animator* animator : animators) animator->ApplyPose();
    ++frames;
  }
  PerFrame(state, frames);
}
BENCHMARK(BM_Animators)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
