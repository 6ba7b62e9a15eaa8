// The chat's cost per frame: a recycling list of N chat lines inside a
// scroll view, scrolled every frame, with the UI step and the draw list
// collected as the renderer would. A frame with 100,000 lines must cost what
// a frame with 100 does. Counter ns_per_item: nanoseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListItemView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// A chat line: its text shows the user name and comment of item i.
struct ChatLine : eng::Component, eng::ListItemView {
  eng::Text* text = nullptr;
  void OnUpdateItem(int index) override {
    // Fixed-width numbers: every line is as long at item 99,999 as at item 9.
    char n[16];
    std::snprintf(n, sizeof n, "%06d", index % 1000000);
    text->SetText(std::string("<color=#94DFF0><b>   viewer") + n + ": </b><color=white>comment number " + n);
  }
};

eng::RectTransform* AddRect(eng::SceneObject* o, glm::vec2 size) {
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->SetSizeDelta(size);
  return rt;
}

void BM_ChatList(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  eng::Log::SetConsoleEnabled(false);
  eng::EngineConfig config;
  eng::Engine engine(config);
  eng::Random::InitState(7);
  eng::Scene* scene = engine.scenes().CreateScene("Bench");
  engine.Module<eng::Input>().SetScreenSize({1080, 1920});

  eng::SceneObject* canvas = scene->CreateObject("Canvas");
  AddRect(canvas, {1080, 1920});
  canvas->AddComponent<eng::Canvas>();
  eng::SceneObject* chat = canvas->CreateChild("Chat");
  AddRect(chat, {1000, 1600});
  chat->AddComponent<eng::Image>();
  auto* scroll = chat->AddComponent<eng::ScrollRect>();
  auto* content = AddRect(chat->CreateChild("Content"), {0, 0});
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  scroll->content = content;
  auto* list = chat->AddComponent<eng::RecyclingListView>();
  list->itemHeight = 120;
  list->viewFactory = [](eng::SceneObject& parent) {
    eng::SceneObject* line = parent.CreateChild("Line");
    AddRect(line, {0, 120});
    line->AddComponent<eng::Image>();
    eng::SceneObject* label = line->CreateChild("Text");
    auto* rt = AddRect(label, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    auto* view = line->AddComponent<ChatLine>();
    view->text = label->AddComponent<eng::Text>();
    return line;
  };
  list->SetItemCount(lines);
  engine.RunFrames(2);

  const float range = list->contentHeight() - 1600;
  float y = 0;
  std::vector<eng::UiCanvasDraw> draws;
  for (auto _ : state) {
    y += 37; // a steady scroll, wrapping at the end of the chat
    if (y > range) y = 0;
    content->SetAnchoredPosition({0, y});
    engine.Frame(eng::Engine::kFixedStep);
    eng::CollectUiDraws(draws);
    benchmark::DoNotOptimize(draws.data());
  }
  state.counters["ns_per_item"] =
      benchmark::Counter(double(state.iterations()) / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["views"] = list->viewCount();
}

BENCHMARK(BM_ChatList)->Arg(100)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
