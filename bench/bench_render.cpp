// One frame of a room like the demo's: about 20 lit meshes, a figure,
// particles, 200 UI pictures and 50 lines of text (CJK, Latin, emoji) at
// 540 x 960, drawn by the GL renderer in software (Mesa) under
// SDL_VIDEODRIVER=offscreen. Goal: at most 8 ms a frame. Measure as the
// two-core target machines run it:
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen bench_render
// (the platform then counts two cores, so High does not multisample).
// BM_RenderDemoPart splits the frame: the room alone, the canvases alone.
// The renderer keeps what stands still (the settled room, a busy canvas
// that stays the same); BM_RenderDemoChanging moves the camera and the busy
// canvas every frame, so nothing kept can be used: the worst frame.
//
// Drawing needs the window library (eng_platform); a build whose benchmarks
// do not link it (STREAMER_HAS_WINDOW unset) times only the headless half:
// the UI draw lists and the particle simulation of the same scene.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#ifdef STREAMER_HAS_WINDOW
#include <GLES3/gl3.h>

#include "engine/platform/Window.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/Platform.h"
#include "engine/render/model/RenderWorld.h"
#endif

namespace {

constexpr const char* kPortraitTexture = "BenchPortrait";
constexpr int kPortraitLayer = 9;

eng::EngineConfig Config() {
  eng::EngineConfig config;
  config.contentRoot = STREAMER_SOURCE_DIR "/content";
  return config;
}

void LoadDemo(eng::Engine& engine) {
  engine.scenes().LoadBuildList();
  engine.scenes().LoadScene("scenes/Demo.json");
  engine.RunFrames(2);
}

void BM_HeadlessDemoFrame(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine(Config());
  LoadDemo(engine);
  std::vector<eng::UiCanvasDraw> draws;
  for (auto _ : state) {
    engine.Frame(eng::Engine::kFixedStep);
    draws.clear();
    if (auto* ui = eng::UiSystem::Find()) ui->CollectDraws(draws);
    benchmark::DoNotOptimize(draws.data());
  }
}
BENCHMARK(BM_HeadlessDemoFrame)->Unit(benchmark::kMicrosecond);

#ifdef STREAMER_HAS_WINDOW
// 200 pictures and 50 text lines in rows, like a busy chat over the room.
eng::UiCanvasDraw BusyCanvas() {
  eng::UiCanvasDraw canvas;
  const char* sprites[] = {"demo/panel.png", "demo/avatar.png", "demo/button.png", ""};
  for (int i = 0; i < 200; ++i) {
    eng::UiDrawItem item;
    const float x = static_cast<float>(i % 10) * 108, y = static_cast<float>(i / 10) * 96;
    item.rect = {{x + 4, y + 4}, {x + 104, y + 92}};
    item.sprite = sprites[i % 4];
    item.color = {1, 1, 1, 0.8f};
    canvas.items.push_back(item);
  }
  for (int i = 0; i < 50; ++i) {
    eng::UiDrawItem item;
    item.kind = eng::UiDrawItem::Kind::Text;
    const float y = 40 + static_cast<float>(i) * 37;
    item.rect = {{40, y}, {1040, y + 36}};
    item.text = fmt::format("<b>观众{}</b>: <color=#FFD54A>line {}</color> 直播好看 😀", i, i);
    item.fontSize = 30;
    item.align = eng::UiTextAlign::Left;
    item.color = eng::Color::White();
    canvas.items.push_back(item);
  }
  return canvas;
}

// A story pop-up over the room: a dimmed screen, the card, the sender
// header with its picture, the texts and three answers.
eng::UiCanvasDraw PopupCanvas(bool portrait) {
  eng::UiCanvasDraw canvas;
  canvas.sortOrder = 10;
  auto quad = [&canvas](float x0, float y0, float x1, float y1, eng::Color color) -> eng::UiDrawItem& {
    eng::UiDrawItem item;
    item.rect = {{x0, y0}, {x1, y1}};
    item.color = color;
    canvas.items.push_back(item);
    return canvas.items.back();
  };
  auto text = [&canvas](float x0, float y0, float x1, float y1, std::string line) {
    eng::UiDrawItem item;
    item.kind = eng::UiDrawItem::Kind::Text;
    item.rect = {{x0, y0}, {x1, y1}};
    item.text = std::move(line);
    item.fontSize = 40;
    item.color = {0.13f, 0.13f, 0.13f, 1};
    canvas.items.push_back(item);
  };
  quad(0, 0, 1080, 1920, {0, 0, 0, 0.5f});
  quad(60, 360, 1020, 1560, eng::Color::White());
  quad(60, 360, 1020, 560, {0.93f, 0.93f, 0.96f, 1});
  eng::UiDrawItem& picture = quad(100, 398, 225, 523, eng::Color::White());
  if (portrait) picture.renderTexture = kPortraitTexture;
  else picture.sprite = "demo/avatar.png";
  quad(100, 398, 225, 410, {0.24f, 0.78f, 0.5f, 1}); // the frame's top edge, over the picture
  text(250, 400, 980, 460, "<b>Mom</b>");
  text(250, 460, 980, 520, "Family");
  for (int i = 0; i < 4; ++i) text(100, 620 + i * 70, 980, 690 + i * 70, fmt::format("The pizza is here, line {}", i));
  for (int i = 0; i < 3; ++i) {
    const float y = 1000 + static_cast<float>(i) * 170;
    quad(120, y, 960, y + 140, {0.24f, 0.78f, 0.5f, 1});
    text(120, y, 960, y + 140, fmt::format("Answer {}", i + 1));
  }
  return canvas;
}

// The window, renderer and loaded room, made once for every run and torn
// down at the end of the process, the renderer's GL objects first while
// the window's context is still there.
struct GlFixture {
  GlFixture() : engine(Config()) {
    if (!window.Open({})) return;
    renderer = &engine.Module<eng::gl::Renderer>();
    if (!renderer->Start()) return;
    renderer->SetDrawableSize(window.drawableSize());
    renderer->AddCanvasSource([this](std::vector<const eng::UiCanvasDraw*>& out) {
      if (drawBusy) out.push_back(&busy);
      if (drawPopup) out.push_back(&popup);
    });
    LoadDemo(engine);
    roomCameras = engine.Module<eng::RenderWorld>().cameras;
    ready = true;
  }
  ~GlFixture() {
    if (renderer) renderer->Shutdown();
  }
  GlFixture(const GlFixture&) = delete;
  GlFixture& operator=(const GlFixture&) = delete;
  eng::Engine engine;
  eng::Window window;
  eng::gl::Renderer* renderer = nullptr;
  eng::UiCanvasDraw busy = BusyCanvas();
  eng::UiCanvasDraw popup;
  bool drawBusy = true, drawPopup = false;
  bool ready = false;

  std::vector<eng::Camera*> roomCameras; // the demo's, which draw the 3-D scene

  void DrawRoom(bool on) {
    for (eng::Camera* c : roomCameras) c->SetEnabled(on);
  }

  // A talking figure on a layer of its own, filmed by a camera drawing into
  // the portrait texture; the room's cameras do not see that layer.
  void AddPortrait() {
    for (eng::Camera* c : roomCameras) c->cullingMask &= ~(1 << kPortraitLayer);
    eng::Scene* scene = engine.scenes().activeScene();
    eng::SceneObject* rig = scene->CreateObject("Portrait");
    rig->transform().localPosition = {0, -50, 0};
    eng::SceneObject* model = rig->CreateChild("Model");
    model->layer = kPortraitLayer;
    model->transform().SetLocalEulerAngles({0, 180, 0});
    model->AddComponent<eng::CharacterFigure>()->state = "Talk";
    eng::SceneObject* lens = rig->CreateChild("Camera");
    lens->transform().localPosition = {0, 1.45f, 0.9f};
    lens->transform().SetLocalEulerAngles({8, 180, 0});
    auto* camera = lens->AddComponent<eng::Camera>();
    camera->fieldOfView = 30;
    camera->clearFlags = eng::CameraClear::SolidColor;
    camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    camera->cullingMask = 1 << kPortraitLayer;
    camera->drawShadows = false;
    camera->drawEvery = 2;
    auto texture = std::make_shared<eng::RenderTexture>();
    texture->name = kPortraitTexture;
    texture->width = texture->height = 128;
    camera->targetTexture = eng::AssetRef<eng::RenderTexture>(std::move(texture));
    portrait = rig;
  }
  eng::SceneObject* portrait = nullptr;
};

GlFixture& Fixture() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::Log::SetConsoleEnabled(false);
  static GlFixture fixture;
  return fixture;
}

// Processor time of every thread of the process (the rasteriser's too).
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Sways the room's cameras and shifts the busy canvas by a hair.
void Change(GlFixture& fixture, int frame) {
  const float sign = frame % 2 ? 1.0f : -1.0f;
  for (eng::Camera* c : fixture.roomCameras) c->transform().localPosition.x += 0.002f * sign;
  for (eng::UiDrawItem& item : fixture.busy.items) item.rect.min.y += sign, item.rect.max.y += sign;
}

// cpu_ms is the work of a frame summed over all threads: steadier than the
// wall time on a machine that other jobs share.
void RunFrames(benchmark::State& state, GlFixture& fixture, bool changing = false) {
  const double cpuStart = ProcessCpuMs();
  int frame = 0;
  for (auto _ : state) {
    if (changing) Change(fixture, frame++);
    fixture.engine.Frame(eng::Engine::kFixedStep);
    glFinish();
  }
  const auto& stats = fixture.renderer->stats();
  state.counters["draw_calls"] = stats.drawCalls + stats.uiDrawCalls;
  state.counters["kept_canvases"] = stats.keptCanvases;
  state.counters["cpu_ms"] =
      (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// A whole frame: the engine's update and the renderer, finished on the GPU.
void BM_RenderDemoFrame(benchmark::State& state) {
  GlFixture& fixture = Fixture();
  if (!fixture.ready) return state.SkipWithError("no GL window or renderer");
  eng::Platform& platform = fixture.engine.Module<eng::Platform>();
  platform.SetQualityLevel(static_cast<int>(state.range(0)));
  RunFrames(state, fixture);
  state.SetLabel(platform.quality().name);
}
BENCHMARK(BM_RenderDemoFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Half a frame at High: 0 the room with the demo's own canvas, 1 the
// canvases (the demo's and the busy one) with no room behind them.
void BM_RenderDemoPart(benchmark::State& state) {
  GlFixture& fixture = Fixture();
  if (!fixture.ready) return state.SkipWithError("no GL window or renderer");
  eng::Platform& platform = fixture.engine.Module<eng::Platform>();
  platform.SetQualityLevel(platform.FindQualityLevel("High"));
  const bool room = state.range(0) == 0;
  fixture.drawBusy = !room;
  fixture.DrawRoom(room);
  RunFrames(state, fixture);
  fixture.drawBusy = true;
  fixture.DrawRoom(true);
  state.SetLabel(room ? "room" : "canvases");
}
BENCHMARK(BM_RenderDemoPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole frame at High where the camera and the busy canvas move every frame.
void BM_RenderDemoChanging(benchmark::State& state) {
  GlFixture& fixture = Fixture();
  if (!fixture.ready) return state.SkipWithError("no GL window or renderer");
  eng::Platform& platform = fixture.engine.Module<eng::Platform>();
  platform.SetQualityLevel(platform.FindQualityLevel("High"));
  RunFrames(state, fixture, true);
  state.SetLabel("changing");
}
BENCHMARK(BM_RenderDemoChanging)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame at High with a story pop-up over the still room: 0 without a
// portrait (as when no panel shows one: a released portrait is destroyed),
// 1 with a live one in its header. Goal: 1 costs at most 1 ms more than 0.
void BM_Portrait(benchmark::State& state) {
  GlFixture& fixture = Fixture();
  if (!fixture.ready) return state.SkipWithError("no GL window or renderer");
  eng::Platform& platform = fixture.engine.Module<eng::Platform>();
  platform.SetQualityLevel(platform.FindQualityLevel("High"));
  const bool shown = state.range(0) == 1;
  if (shown && !fixture.portrait) fixture.AddPortrait();
  if (fixture.portrait) fixture.portrait->SetActive(shown);
  fixture.popup = PopupCanvas(shown);
  fixture.drawBusy = false;
  fixture.drawPopup = true;
  fixture.engine.RunFrames(10); // the still room and the pop-up settle
  RunFrames(state, fixture);
  fixture.drawBusy = true;
  fixture.drawPopup = false;
  if (fixture.portrait) fixture.portrait->SetActive(false);
  state.SetLabel(shown ? "portrait shown" : "no portrait");
}
BENCHMARK(BM_Portrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
BENCHMARK_MAIN();
