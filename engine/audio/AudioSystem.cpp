/*
 * Keeps a live volume for mixer groups, stored by key, and lets it override the volume written in
 * the group's asset. SetGroupVolume and snapshot transitions write these live values, and
 * EffectiveVolume multiplies them up the parent chain. Step then does the frame's work in a fixed
 * order: transition, back end clock, sources. Sources are held as plain pointers, so a source must
 * unregister before it is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

ENG_REFLECT(AudioMixerGroup, DataAsset) {
  f("name", &AudioMixerGroup::name);
  f("volume", &AudioMixerGroup::volume);
  f("parent", &AudioMixerGroup::parent);
}

ENG_REFLECT(AudioMixerSnapshot, DataAsset) {
  f("volumes", &AudioMixerSnapshot::volumes);
  f("transitionTime", &AudioMixerSnapshot::transitionTime);
}

namespace {
// NaN and infinity become silence; other values are held to 0..1, so 1.7 gives 1. The finite test
// comes first because clamp would let NaN through, and NaN would then spread through the whole
// parent product.
float Gain(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
  AudioClip::RegisterLoader(engine_.assets());
  // The hook captures this object, so the destructor has to remove it before the members go.
  hook_ = engine_.AddHook(Phase::Late, [this] { Step(Time::unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() { engine_.RemoveHook(hook_); }

AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Sources stop while the old back end still exists, because voice ids mean something only to the
  // back end that gave them out.
  for (AudioSource* s : sources_) s->Stop();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

// The stored value needs no clamp here, since both writers keep it within 0..1.
float AudioSystem::Live(const AudioMixerGroup& group) const {
  auto it = volumes_.find(group.key());
  return it == volumes_.end() ? Gain(group.volume) : it->second;
}

float AudioSystem::AuthoredVolume(const std::string& key) {
  // A group not heard yet starts from its asset's volume, when the key is a path.
  if (key.size() > 5 && key.ends_with(".json") && engine_.assets().Exists(key))
    if (auto group = engine_.assets().Load<AudioMixerGroup>(key)) return Gain(group->volume);
  return 1;
}

float AudioSystem::GroupVolume(const AudioMixerGroup& group) const { return Live(group); }

float AudioSystem::EffectiveVolume(const AudioMixerGroup* group) const {
  float v = 1;
  // A group at 0.5 under a parent at 0.8 is heard at 0.4.
  for (int depth = 0; group && depth < 16; ++depth, group = group->parent.get()) v *= Live(*group);
  return v; // the depth bound cuts a group that names itself as an ancestor
}

void AudioSystem::SetGroupVolume(const AudioMixerGroup& group, float volume) {
  volumes_[group.key()] = Gain(volume);
  // Taking the group out of a running transition keeps the next Step from overwriting the volume
  // just set. The transition's other groups carry on.
  transition_.to.erase(group.key());
  transition_.from.erase(group.key());
}

void AudioSystem::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
  // The negated test also catches NaN, which falls back to the snapshot's own time like a negative
  // value does.
  if (!(seconds >= 0)) seconds = std::max(0.0f, snapshot.transitionTime);
  Transition t;
  for (const auto& [key, v] : snapshot.volumes) {
    auto it = volumes_.find(key);
    // Starting from the live value means a transition that replaces another midway begins without
    // a jump. Groups named just by the old one stay at the volume they had reached.
    t.from[key] = it != volumes_.end() ? it->second : AuthoredVolume(key);
    t.to[key] = Gain(v);
  }
  t.duration = seconds;
  transition_ = std::move(t);
  // With a duration of 0, Step takes the share as 1, so the volumes are in place before this call
  // returns.
  if (seconds <= 0) Step(0);
}

void AudioSystem::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::Step(float dt) {
  if (!transition_.to.empty()) {
    transition_.elapsed += std::max(dt, 0.0f);
    // Going from 0.2 to 1.0 over 2 seconds, 0.5 seconds in gives a share of 0.25 and a volume of
    // 0.4.
    const float k = transition_.duration > 0 ? std::min(1.0f, transition_.elapsed / transition_.duration) : 1.0f;
    for (const auto& [key, to] : transition_.to)
      volumes_[key] = transition_.from[key] + (to - transition_.from[key]) * k;
    // Clearing the finished transition stops later steps from writing its volumes again.
    if (k >= 1) transition_ = {};
  }
  backend_->Advance(std::max(dt, 0.0f));
  // By index, without a copy: a sync only talks to the back end, and a
  // source registered meanwhile is synced too.
  for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync(*backend_);
}

} // namespace eng
