// The room's physics and cameras, at the fixed step.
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

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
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

} // namespace

BENCHMARK_MAIN();
