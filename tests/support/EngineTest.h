#pragma once
// A fresh engine for every test, with the log captured and the global random
// generator seeded, so tests are deterministic and independent.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace testing_support {

inline eng::EngineConfig TestConfig(const char* contentRoot = STREAMER_TEST_DATA_DIR) {
  eng::EngineConfig config;
  config.contentRoot = contentRoot;
  config.waitForLoads = true;
  return config;
}

class EngineTest : public ::testing::Test {
protected:
  EngineTest() : engine(TestConfig()) {
    eng::Random::InitState(12345);
    scene = engine.scenes().CreateScene("TestScene");
  }

  void RunFrames(int n) { engine.RunFrames(n); }
  void RunFor(double seconds) { engine.RunFor(seconds); }
  eng::SceneObject* Make(const char* name, eng::SceneObject* parent = nullptr) {
    return parent ? parent->CreateChild(name) : scene->CreateObject(name);
  }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

} // namespace testing_support
