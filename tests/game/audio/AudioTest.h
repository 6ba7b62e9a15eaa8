#pragma once
// A fresh engine with the registry, a save service in a private folder and
// both audio services; sounds and tracks are made in code with synthesised
// clips, played by the null back end (which keeps time without a device).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicComponent.h"
#include "game/audio/MusicService.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace game_tests {

class AudioTest : public testing_support::EngineTest {
protected:
  AudioTest() {
    dataDir = testing_support::FreshTestFolder("streamer_audio_");
    game::SaveService::SetDataFolder(dataDir.string());
    eng::Log::SetConsoleEnabled(false);
    game::Pelno::SetSettings(std::make_shared<game::PelnoSettings>());
    Make("Pelno")->AddComponent<game::Pelno>();
    Make("Save")->AddComponent<game::SaveService>();
    audio = Make("Audio");
    sounds = audio->AddComponent<game::SoundService>();
    music = audio->AddComponent<game::MusicService>();
  }
  ~AudioTest() override {
    game::SaveService::FinishWrites();
    std::filesystem::remove_all(dataDir);
  }

  static eng::AssetRef<eng::AudioClip> Clip(float seconds, float hertz = 440) {
    return eng::AssetRef<eng::AudioClip>(std::shared_ptr<const eng::AudioClip>(eng::AudioClip::Tone(seconds, hertz)));
  }

  // A component on a new object with an audio source, woken after set-up.
  template <class T> T* Make(const std::string& name, float clipSeconds, int clipCount = 1) {
    eng::SceneObject* o = EngineTest::Make(name.c_str());
    o->SetActive(false);
    o->AddComponent<eng::AudioSource>();
    auto* c = o->AddComponent<T>();
    for (int i = 0; i < clipCount; ++i) c->clips.push_back(Clip(clipSeconds, 440.0f + 110.0f * i));
    return c;
  }
  game::SoundComponent* Sound(const std::string& name, float seconds = 0.2f) {
    auto* s = Make<game::SoundComponent>(name, seconds);
    s->soundName = name;
    s->object().SetActive(true);
    return s;
  }
  game::MusicComponent* Track(const std::string& name, float seconds = 30, bool loop = true) {
    auto* m = Make<game::MusicComponent>(name, seconds);
    m->musicName = name;
    m->loop = loop;
    m->object().SetActive(true);
    return m;
  }
  using EngineTest::Make;

  std::filesystem::path dataDir;
  eng::SceneObject* audio = nullptr;
  game::SoundService* sounds = nullptr;
  game::MusicService* music = nullptr;
};

} // namespace game_tests
