// A busy live stream: the chat, emoji and gift spawners all boosted, a chat
// of N lines (10,000 for the goal), 20 emojis in flight and 250 more tweens
// running, one frame after another at the fixed step, with the UI step.
//
// Counters: us_per_frame (microseconds per frame, timed with std::chrono
// around the frame loop; goal <= 250 on one core) and chat_MB (memory the
// N chat lines added, from the resident set; goal <= 20 for 100,000). The
// cost per frame with 100,000 lines must be within 10 % of that with 100.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pelno.h"
#include "game/senders/SenderDataService.h"
#include "game/stream/CommentSpawner.h"
#include "game/stream/EmojiSpawner.h"
#include "game/stream/GiftSpawner.h"
#include "game/stream/LSService.h"

namespace {

constexpr int kEmojisInFlight = 20;
constexpr int kExtraTweens = 250;
constexpr int kFramesPerIteration = 120;

double ResidentMB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

struct BusyStream {
  explicit BusyStream(int lines) : engine(Config()) {
    eng::Random::InitState(11);
    eng::Scene* scene = engine.scenes().CreateScene("Bench");
    engine.Module<eng::Input>().SetScreenSize({1080, 1920});
    eng::SceneObject* services = scene->CreateObject("Services");
    services->SetActive(false);
    services->AddComponent<game::Pelno>();
    stream = services->AddComponent<game::LSService>();
    auto* senders = services->AddComponent<game::SenderDataService>();
    senders->senderData = {"game/senders/Senders.json",
                           engine.assets().Load<game::SenderData>("game/senders/Senders.json")};
    services->SetActive(true);

    eng::SceneObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    chat = eng::Instantiate(*engine.assets().LoadTemplate("stream/ChatBox.json"), canvas)
               ->GetComponent<game::CommentSpawner>();
    eng::SceneObject* emojiObject = canvas->CreateChild("Emojis");
    emojiObject->AddComponent<eng::RectTransform>();
    emojis = emojiObject->AddComponent<game::EmojiSpawner>();
    emojis->emojiData = {"stream/Emojis.json", engine.assets().Load<game::EmojiData>("stream/Emojis.json")};
    eng::SceneObject* giftObject = canvas->CreateChild("Gift");
    giftObject->AddComponent<eng::RectTransform>();
    gifts = giftObject->AddComponent<game::GiftSpawner>();
    gifts->giftData = {"stream/Gifts.json", engine.assets().Load<game::GiftData>("stream/Gifts.json")};

    auto& data = stream->GetLiveStreamData();
    data.SetHappinessValue(0.6f);
    data.SetWatcherPleasure(0.3f);
    data.SetWatcherCount(100000);
    for (game::BaseSpawner* s : std::initializer_list<game::BaseSpawner*>{chat, emojis, gifts}) {
      s->Init();
      s->StartSpawn();
    }
    const double before = ResidentMB();
    for (int i = 0; i < lines; ++i) chat->Spawn(false, 0.6f);
    engine.RunFrames(1);
    chatMB = ResidentMB() - before;
    stream->BoostSpawner(1e6f, 2);
    for (int i = 0; i < kExtraTweens; ++i)
      eng::Tweens::Value(eng::Ref<eng::Object>(), 0.0f, 1.0f, 1 + (i % 7) * 0.25f, [this](float v) {
        sink += v;
      }).SetLoops(-1, eng::LoopType::Yoyo);
  }

  static eng::EngineConfig Config() {
    eng::Log::SetConsoleEnabled(false);
    eng::EngineConfig config;
    config.contentRoot = STREAMER_SOURCE_DIR "/tests/data";
    config.waitForLoads = true;
    return config;
  }

  // One frame, with the emojis kept at 20 in flight.
  void Frame() {
    while (eng::ObjectPool::Get().SpawnedCount() < kEmojisInFlight) emojis->Spawn(false, 0.6f);
    engine.RunFrames(1);
  }

  eng::Engine engine;
  game::LSService* stream = nullptr;
  game::CommentSpawner* chat = nullptr;
  game::EmojiSpawner* emojis = nullptr;
  game::GiftSpawner* gifts = nullptr;
  double chatMB = 0;
  float sink = 0;
};

void BM_BusyStream(benchmark::State& state) {
  BusyStream busy(static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) busy.Frame(); // warm up: views made, pools filled
  double micros = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerIteration; ++i) busy.Frame();
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    frames += kFramesPerIteration;
  }
  benchmark::DoNotOptimize(busy.sink);
  state.counters["us_per_frame"] = micros / double(frames);
  state.counters["chat_MB"] = busy.chatMB;
  state.counters["chat_lines"] = double(busy.chat->CommentHolders().size());
}
BENCHMARK(BM_BusyStream)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// N emojis in flight and nothing else: each frame tops them up to N, so about
// N / 108 fly off and as many are spawned a frame. Counter us_per_frame; the
// cost per emoji at 2,000 must stay within 1.5 times that at 20.
struct EmojiStorm {
  explicit EmojiStorm(int inFlight) : engine(BusyStream::Config()), count(inFlight) {
    eng::Random::InitState(11);
    eng::Scene* scene = engine.scenes().CreateScene("Bench");
    engine.Module<eng::Input>().SetScreenSize({1080, 1920});
    eng::SceneObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::SceneObject* emojiObject = canvas->CreateChild("Emojis");
    emojiObject->AddComponent<eng::RectTransform>();
    emojis = emojiObject->AddComponent<game::EmojiSpawner>();
    emojis->emojiData = {"stream/Emojis.json", engine.assets().Load<game::EmojiData>("stream/Emojis.json")};
  }

  void Frame() {
    for (auto n = eng::ObjectPool::Get().SpawnedCount(); n < count; ++n) emojis->Spawn(false, 0.6f);
    engine.RunFrames(1);
  }

  eng::Engine engine;
  std::size_t count;
  game::EmojiSpawner* emojis = nullptr;
};

void BM_Emojis(benchmark::State& state) {
  EmojiStorm storm(static_cast<int>(state.range(0)));
  for (int i = 0; i < 240; ++i) storm.Frame(); // warm up: past the first flights, pools filled
  double micros = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerIteration; ++i) storm.Frame();
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    frames += kFramesPerIteration;
  }
  state.counters["us_per_frame"] = micros / double(frames);
  state.counters["us_per_emoji"] = micros / double(frames) / double(state.range(0));
}
BENCHMARK(BM_Emojis)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
