// Programs readied before play: kept binaries are reused by the next start
// and anything wrong with one (another driver, other sources, a damaged
// file) falls back to compiling; the warm-up leaves no trace in the frames
// it runs before, and waits for what it is told to wait for.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GlTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/ProgramBinaries.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/ui/UiDrawList.h"
#include "support/TestFolder.h"

namespace {

using gl_test::Picture;

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";
constexpr const char* kOtherFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A flip is certain to change the byte, because XOR with a non-zero mask never gives the same
// value back. The string comes in by value, so the caller's good copy stays whole; `at` must lie
// inside it.
std::string Flip(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

// Channels more than a rounding step apart.
int Differences(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > 2;
  // The loop stops at the shorter picture, so a size mismatch adds one difference of its own;
  // otherwise an empty picture would match anything.
  return n + static_cast<int>(a.rgba.size() != b.rgba.size());
}

class ProgramBinariesTest : public gl_test::GlTest {
protected:
  // A fatal failure here keeps the test body from running, so no test touches GL without a
  // context.
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }
  // A fresh store over the folder, as the next start of the game makes.
  eng::gl::GlShader Build(const char* fragment = kFragment) {
    // The new store starts its counts afresh, so stored() and loaded() speak of the latest Build()
    // alone. Only the files in the folder carry over from one Build() to the next.
    store = std::make_unique<eng::gl::ProgramBinaries>(folder.string());
    eng::gl::GlShader shader("flat", kVertex, fragment, store.get());
    shader.Prepare();
    return shader;
  }
  // Needs a Build() before it, since the path comes from the store. A file that is not there reads
  // as an empty string.
  std::string Kept() {
    std::ifstream in(store->PathOf("flat"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Truncating matters for the shortened cases: no old bytes may remain behind the new ones. The
  // stream closes on return, so the next Build() reads the complete file.
  void Keep(const std::string& bytes) {
    std::ofstream out(store->PathOf("flat"), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::filesystem::path folder = testing_support::FreshTestFolder("binaries_") / "shaders";
  std::unique_ptr<eng::gl::ProgramBinaries> store;
};

TEST_F(ProgramBinariesTest, TheNextStartLoadsTheKeptProgram) {
  eng::gl::GlShader first = Build();
  ASSERT_TRUE(first.valid());
  EXPECT_FALSE(first.fromBinary());
  // The skip comes after the checks on compiling, which must hold on every driver; what follows
  // needs a driver that can hand out binaries.
  if (!store->enabled()) GTEST_SKIP() << "this GL has no program binary formats";
  EXPECT_EQ(store->stored(), 1);
  EXPECT_TRUE(std::filesystem::exists(store->PathOf("flat")));

  eng::gl::GlShader second = Build();
  EXPECT_TRUE(second.valid());
  EXPECT_TRUE(second.fromBinary());
  EXPECT_EQ(store->loaded(), 1);
  EXPECT_EQ(store->stored(), 0) << "a loaded program is not written again";
  // GL answers -1 for a uniform the program does not have; kFragment writes uColor to its output,
  // so a true copy of the program must know it.
  EXPECT_NE(second.Uniform("uColor"), -1) << "the loaded program is the same program";
}

TEST_F(ProgramBinariesTest, ADamagedOrStaleBinaryIsCompiledAgainAndReplaced) {
  Build();
  if (!store->enabled()) GTEST_SKIP() << "this GL has no program binary formats";
  const std::string good = Kept();
  // Guards the offsets used below: bytes 15 and 20 exist, and a cut at 40 really removes
  // something.
  ASSERT_GT(good.size(), 48u);
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"header only", [](std::string b) { return b.substr(0, 40); }},
      {"a byte of the binary flipped", [](std::string b) { return Flip(b, b.size() - 3); }},
      {"bytes after the binary", [](std::string b) { return b + "tail"; }},
      {"another driver or sources", [](std::string b) { return Flip(b, 20); }}, // in the key
      {"a huge length", [](std::string b) { return Flip(b, 15); }},             // the length's top byte
      {"not ours", [](std::string) { return std::string(4096, 'x'); }},
  };
  for (const Case& c : cases) {
    // Each case damages the same good bytes, not what the case before left behind.
    Keep(c.damage(good));
    eng::gl::GlShader shader = Build();
    EXPECT_TRUE(shader.valid()) << c.what;
    EXPECT_FALSE(shader.fromBinary()) << c.what;
    EXPECT_EQ(store->stored(), 1) << c.what << ": the good binary is kept again";
    // One more start reads what the last one wrote, which proves the replacement can be loaded and
    // not just that a write was counted.
    EXPECT_TRUE(Build().fromBinary()) << c.what;
  }
  // Other sources under the same name: compiled, and the new binary kept.
  eng::gl::GlShader other = Build(kOtherFragment);
  EXPECT_TRUE(other.valid());
  EXPECT_FALSE(other.fromBinary());
  // The file name comes from "flat" alone, so this binary took the place of the one for kFragment.
  EXPECT_TRUE(Build(kOtherFragment).fromBinary());
  // Falling back to a compile is normal running, so none of the damaged files may log an error.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(ProgramBinariesTest, AFolderThatCannotBeWrittenOnlyCostsACompile) {
  std::ofstream(folder.parent_path() / "file") << "a file where the folder would go";
  // The path now leads through a plain file, so no folder can be made there, whatever rights the
  // user has. It must change before Build(), which hands the folder to the store.
  folder = folder.parent_path() / "file" / "shaders";
  eng::gl::GlShader shader = Build();
  EXPECT_TRUE(shader.valid());
  // A store that is switched off for lack of binary formats never tries to write, so the warning
  // is only due from an enabled one.
  if (store->enabled()) {
    EXPECT_TRUE(log.Contains("Cannot keep compiled shaders"));
  }
  EXPECT_EQ(store->stored(), 0);
}

TEST_F(ProgramBinariesTest, WithoutAFolderNothingIsKept) {
  eng::gl::ProgramBinaries none("");
  EXPECT_FALSE(none.enabled());
  eng::gl::GlShader shader("flat", kVertex, kFragment, &none);
  // Nothing calls Prepare() here, so Ready() has to answer true without it.
  EXPECT_TRUE(shader.Ready());
  EXPECT_FALSE(shader.fromBinary());
}

// A room with a box and a canvas over it, drawn with and without the
// warm-up running before each frame.
class WarmUpTest : public gl_test::GlTest {
protected:
  WarmUpTest() {
    auto* camera = scene->CreateObject("Camera");
    camera->transform().localPosition = {0, 1, -4};
    camera->AddComponent<eng::Camera>()->clearFlags = eng::CameraClear::Skybox;
    scene->CreateObject("Sun")->AddComponent<eng::Light>()->transform().SetLocalEulerAngles({50, 30, 0});
    auto* box = scene->CreateObject("Box");
    box->transform().localPosition = {0, 0.5f, 0};
    box->AddComponent<eng::MeshRenderer>()->material().baseColor = {0.9f, 0.3f, 0.2f, 1};
    eng::UiDrawItem panel;
    panel.rect = {{0, 0}, {540, 300}};
    panel.color = {0.1f, 0.2f, 0.8f, 0.7f};
    canvas.items.push_back(panel);
    // The constructor also runs when there is no GL context, and SetUp() fails the test only
    // afterwards, hence the check. The source hands out a pointer to the member, so the canvas
    // must outlive the frames drawn.
    if (started) renderer->AddCanvasSource([this](auto& out) { out.push_back(&canvas); });
  }
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }
  eng::UiCanvasDraw canvas;
};

TEST_F(WarmUpTest, EveryStepRunsBehindFramesThatLookTheSame) {
  // Taken before BeginWarmUp(), so the reference picture has no warm-up step behind it.
  const Picture plain = Frame();
  renderer->BeginWarmUp();
  auto& world = engine.Module<eng::RenderWorld>();
  EXPECT_TRUE(world.warmingUp);
  int frames = 0;
  // The limit turns a warm-up that never ends into a failed check below instead of a hang.
  while (world.warmingUp && frames < 100) {
    const Picture p = Frame();
    ++frames;
    EXPECT_EQ(Differences(p, plain), 0) << "frame " << frames << " of the warm-up";
  }
  EXPECT_FALSE(world.warmingUp);
  EXPECT_FALSE(renderer->warmingUp());
  // One more frame, because the last step could leave GL state that only shows in the frame after
  // it.
  EXPECT_EQ(Differences(Frame(), plain), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(WarmUpTest, NoStepRunsUntilWhatItWaitsForSaysSo) {
  bool ready = false;
  int asked = 0;
  renderer->BeginWarmUp([&] {
    ++asked;
    return ready;
  });
  auto& world = engine.Module<eng::RenderWorld>();
  // More frames than the whole warm-up takes once it may run.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_TRUE(world.warmingUp);
  // Exactly one question per frame while the answer is no.
  EXPECT_EQ(asked, 100);
  ready = true;
  int frames = 0;
  while (world.warmingUp && frames < 100) Frame(), ++frames;
  EXPECT_FALSE(world.warmingUp);
  EXPECT_EQ(asked, 101); // not asked again once it said yes
}

} // namespace
