/*
 * Passes haptic requests to a replaceable backend when enabled, with strengths limited to 0..1. A
 * backend is always set, a null one by default, so calls need no check. Continuous playback is
 * tracked here by a flag and an end time on the unscaled clock, not by asking the backend. The
 * recording backend logs each call it gets with its time, for counting later.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/haptics/NullHapticsBackend.h"
#include "engine/haptics/RecordingHapticsBackend.h"

namespace eng {
namespace {
// NaN and infinities become 0; clamp alone would let NaN through.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
} // namespace

Haptics::Haptics(Engine&) : backend_(std::make_unique<NullHapticsBackend>()) {}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // The old backend is stopped before it is destroyed, and the flag cleared so the new one gets no
  // updates for a vibration it never started.
  if (backend_) backend_->Stop();
  continuous_ = false;
  backend_ = backend ? std::move(backend) : std::make_unique<NullHapticsBackend>();
}

// The recorder belongs to this object, so the reference is valid only until the next SetBackend or
// Record.
RecordingHapticsBackend& Haptics::Record() {
  auto recorder = std::make_unique<RecordingHapticsBackend>();
  RecordingHapticsBackend& ref = *recorder;
  SetBackend(std::move(recorder));
  return ref;
}

void Haptics::SetEnabled(bool enabled) {
  // Stops only on the change from on to off; enabling again resumes nothing.
  if (enabled_ && !enabled) Stop();
  enabled_ = enabled;
}

void Haptics::Play(HapticType type) {
  if (enabled_) backend_->PlayPreset(type);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float seconds) {
  if (!enabled_ || !std::isfinite(seconds) || seconds <= 0) return;
  backend_->PlayContinuous(Unit(intensity), Unit(sharpness), seconds);
  continuous_ = true;
  // Started at 10 s for 0.5 s, it counts as playing until 10.5, whatever the time scale.
  continuousEnd_ = Time::unscaledTime() + seconds;
}

void Haptics::UpdateContinuous(float intensity, float sharpness) {
  if (enabled_ && isContinuousPlaying()) backend_->UpdateContinuous(Unit(intensity), Unit(sharpness));
}

void Haptics::Stop() {
  continuous_ = false;
  backend_->Stop();
}

// Nothing clears the flag when the time runs out, so the end time must be tested too.
bool Haptics::isContinuousPlaying() const { return continuous_ && Time::unscaledTime() < continuousEnd_; }

// ---- Recording ------------------------------------------------------------------

void RecordingHapticsBackend::PlayPreset(HapticType type) {
  Entry e;
  e.type = type;
  e.time = Time::unscaledTime();
  entries_.push_back(e);
}

void RecordingHapticsBackend::PlayContinuous(float intensity, float sharpness, float seconds) {
  Entry e;
  e.kind = Entry::Kind::Continuous;
  e.intensity = intensity;
  e.sharpness = sharpness;
  e.seconds = seconds;
  e.time = Time::unscaledTime();
  entries_.push_back(e);
}

void RecordingHapticsBackend::UpdateContinuous(float intensity, float sharpness) {
  Entry e;
  e.kind = Entry::Kind::Update;
  e.intensity = intensity;
  e.sharpness = sharpness;
  e.time = Time::unscaledTime();
  entries_.push_back(e);
}

// Logged even when nothing was playing, so disabling haptics or replacing the recorder adds an
// entry as well.
void RecordingHapticsBackend::Stop() {
  Entry e;
  e.kind = Entry::Kind::Stop;
  e.time = Time::unscaledTime();
  entries_.push_back(e);
}

int RecordingHapticsBackend::Count(HapticType type) const {
  // The kind is tested first because type is not set for the other kinds.
  return int(std::count_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.kind == Entry::Kind::Preset && e.type == type; }));
}

int RecordingHapticsBackend::Count(Entry::Kind kind) const {
  return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.kind == kind; }));
}

} // namespace eng
