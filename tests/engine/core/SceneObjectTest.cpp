#include "support/EngineTest.h"

#include "engine/core/Loader.h"

using testing_support::EngineTest;

namespace {

// Records every hook it hears, in order, into a shared transcript.
struct Recorder : eng::Component {
  ENG_TYPE(Recorder)
  std::string label = "r";
  static inline std::vector<std::string>* transcript = nullptr;
  void Note(const char* hook) { if (transcript) transcript->push_back(label + "." + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};
ENG_REFLECT(Recorder, eng::Component) { f("label", &Recorder::label); }

class LifecycleTest : public EngineTest {
protected:
  LifecycleTest() { Recorder::transcript = &lines; }
  ~LifecycleTest() override { Recorder::transcript = nullptr; }
  std::vector<std::string> lines;
};

} // namespace

TEST_F(LifecycleTest, HooksRunInOrderOverALife) {
  auto* object = Make("A");
  object->AddComponent<Recorder>();
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable"}));
  RunFrames(1);
  object->SetActive(false);
  object->SetActive(true);
  eng::Destroy(object);
  RunFrames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.disable",
                                             "r.enable", "r.update", "r.late", "r.disable", "r.destroy"}));
}
