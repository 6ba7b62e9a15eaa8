/*
 * Plays clips through SDL_mixer, each started voice on its own channel. Play asks SamplesOf for
 * samples at the wanted pitch: synthesized clips are made on the spot and cached, while files
 * decode on a thread and their voice waits, keeping its start time, volume and pause state.
 * Advance or FinishDecoding must run for such voices to start, by way of Finish and TakeDecoded. A
 * voice's Mix_Chunk points into shared samples, and channelOwner_ tells which voice to drop when a
 * channel is reused. Positions come from SDL's clock, not from the mixer.
 */
#include "engine/platform/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

// Each failure undoes the steps before it and leaves open_ unset, so Play returns 0 and the
// destructor has nothing to close.
SdlAudioBackend::SdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("SDL audio does not start: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Error(std::string("No sound device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // The rest of the code reads samples as interleaved 16-bit stereo at kRate, so another format
  // would give wrong offsets and lengths.
  if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
    Log::Error("The sound device refused 44.1 kHz 16-bit stereo");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, 0);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  // The decodes use the mixer's format: they end first.
  for (auto& [key, job] : decoding_)
    if (job->thread) SDL_WaitThread(job->thread, nullptr);
  decoding_.clear();
  Mix_HaltChannel(-1); // before the chunks that channels read go away
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Pitch in whole hundredths, 0.01 to 3.00: 1.257 becomes 126, and nearby pitches share one cached
// copy.
int PitchStep(float pitch) { return std::clamp(static_cast<int>(std::lround(pitch * 100)), 1, 300); }

// Faster playback is a shorter clip: resample linearly, frame by frame.
void Repitch(std::vector<std::int16_t>& data, int pitchStep) {
  if (pitchStep == 100 || data.size() < 4) return;
  const double rate = pitchStep / 100.0;
  const std::size_t frames = data.size() / 2;
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / rate);
  std::vector<std::int16_t> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * rate;
    // At step 150, output frame 1 reads source position 1.5, half of frame 1 and half of frame 2.
    // Both indices stop at the last frame.
    const std::size_t a = std::min(static_cast<std::size_t>(at), frames - 1), b = std::min(a + 1, frames - 1);
    const double t = at - static_cast<double>(a);
    for (std::size_t c = 0; c < 2; ++c)
      out[i * 2 + c] = static_cast<std::int16_t>(data[a * 2 + c] * (1 - t) + data[b * 2 + c] * t);
  }
  data = std::move(out);
}

} // namespace

std::uint64_t SdlAudioBackend::KeyOf(const AudioClip& clip, float pitch) {
  // Steps reach at most 300, below 1024, so clips and pitches do not collide: clip 5 at 1.5 gives
  // 5270.
  return clip.InstanceId() * 1024 + static_cast<std::uint64_t>(PitchStep(pitch));
}

// On the loader thread: SDL_mixer converts to the device's format as it loads.
SdlAudioBackend::Decoded SdlAudioBackend::Decode(const std::string& path, int pitchStep) {
  Decoded out;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    out.error = path + ": cannot decode the sound: " + Mix_GetError();
    return out;
  }
  auto samples = std::make_shared<Samples>();
  const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  samples->data.assign(data, data + chunk->alen / sizeof(std::int16_t));
  Mix_FreeChunk(chunk);
  Repitch(samples->data, pitchStep);
  out.samples = std::move(samples);
  return out;
}

// Null for a file still decoding (its decode started) or one that did not decode.
std::shared_ptr<const SdlAudioBackend::Samples> SdlAudioBackend::SamplesOf(const AudioClip& clip, float pitch) {
  const std::uint64_t key = KeyOf(clip, pitch);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (clip.isFile()) {
    // One decode serves all voices that want the same clip and pitch. A failed one is not cached,
    // so a later Play tries again.
    if (!decoding_.contains(key)) {
      // The thread keeps a plain pointer to the job; on the heap its address holds when the owner
      // moves into the map.
      auto job = std::make_unique<Decoding>();
      job->path = clip.filePath();
      job->pitchStep = PitchStep(pitch);
      job->thread = SDL_CreateThread(
          [](void* data) {
            auto* d = static_cast<Decoding*>(data);
            d->result = Decode(d->path, d->pitchStep);
            d->done = true;
            return 0;
          },
          "sound decode", job.get());
      if (!job->thread) { // no thread to be had: decode in the frame, as before
        job->result = Decode(job->path, job->pitchStep);
        job->done = true;
      }
      decoding_.emplace(key, std::move(job));
    }
    return nullptr;
  }
  auto samples = std::make_shared<Samples>();
  for (float s : clip.Synthesize(kRate)) {
    // Clamped first, as a louder value would not fit 16 bits; the single channel is written twice,
    // for left and right.
    const auto v = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    samples->data.push_back(v);
    samples->data.push_back(v);
  }
  Repitch(samples->data, PitchStep(pitch));
  cache_.emplace(key, samples);
  return samples;
}

void SdlAudioBackend::TakeDecoded(std::uint64_t key, Decoded decoded) {
  if (decoded.samples) cache_.emplace(key, decoded.samples);
  else Log::Error(decoded.error);
  // Voices to remove are gathered here, because erasing them inside the loop would break its
  // iteration.
  std::vector<VoiceId> ended;
  for (auto& [id, v] : voices_) {
    if (v.waitsFor != key) continue;
    v.waitsFor = 0;
    v.samples = decoded.samples;
    const double offset = v.offset;
    if (!v.samples || !Start(v, offset)) {
      ended.push_back(id);
      continue;
    }
    if (VoiceId old = channelOwner_[static_cast<std::size_t>(v.channel)]; old && old != id) ended.push_back(old);
    channelOwner_[static_cast<std::size_t>(v.channel)] = id;
    // Start sets the channel playing, so a pause asked for during the decode is applied now; a
    // zero resumedAt marks a paused voice.
    if (v.startPaused) {
      v.resumedAt = 0;
      Mix_Pause(v.channel);
    }
  }
  for (VoiceId id : ended) voices_.erase(id);
}

void SdlAudioBackend::Finish(std::uint64_t key) {
  auto it = decoding_.find(key);
  if (it == decoding_.end()) return;
  // The job must outlive its thread, which writes the result into it; the result is read only
  // after the wait.
  std::unique_ptr<Decoding> job = std::move(it->second);
  decoding_.erase(it);
  if (job->thread) SDL_WaitThread(job->thread, nullptr);
  TakeDecoded(key, std::move(job->result));
}

void SdlAudioBackend::Advance(double /*seconds*/) {
  // Finish erases from decoding_, so the keys are collected before any is finished.
  std::vector<std::uint64_t> done;
  for (const auto& [key, job] : decoding_)
    if (job->done) done.push_back(key);
  for (std::uint64_t key : done) Finish(key);
}

void SdlAudioBackend::FinishDecoding() {
  while (!decoding_.empty()) Finish(decoding_.begin()->first);
}

// Needs v.samples set. Gives false when nothing is left to play, such as a one-shot offset at the
// clip's end; a loop wraps instead, so 5 s into a 2 s clip becomes 1 s.
bool SdlAudioBackend::Start(Voice& v, double offset) {
  const double length = v.samples->seconds();
  if (length <= 0) return false;
  offset = v.settings.loop ? std::fmod(std::max(offset, 0.0), length) : std::clamp(offset, 0.0, length);
  // Doubling after the cut to a whole frame keeps the index even, so the view begins with a left
  // sample.
  const std::size_t first = std::min(static_cast<std::size_t>(offset * kRate) * 2, v.samples->data.size());
  if (first >= v.samples->data.size()) return false;
  v.view = std::make_unique<Mix_Chunk>();
  v.view->allocated = 0; // the samples own the memory
  v.view->abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(v.samples->data.data() + first));
  v.view->alen = static_cast<Uint32>((v.samples->data.size() - first) * sizeof(std::int16_t));
  v.view->volume = MIX_MAX_VOLUME;
  // A loop that starts mid-clip plays the rest once, then the whole clip: kept
  // simple by looping the view (exact for loops that start at 0).
  const int channel = Mix_PlayChannel(v.channel, v.view.get(), v.settings.loop ? -1 : 0);
  if (channel < 0) return false;
  v.channel = channel;
  v.offset = offset;
  v.played = 0;
  v.resumedAt = SDL_GetTicks64();
  Mix_Volume(channel, static_cast<int>(std::clamp(v.settings.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  return true;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) {
  if (!open_) return 0;
  Voice v;
  v.samples = SamplesOf(clip, settings.pitch);
  v.settings = settings;
  // No samples yet but a decode under way: the voice gets its id now, and offset holds the start
  // time until TakeDecoded starts it.
  if (!v.samples && decoding_.contains(KeyOf(clip, settings.pitch))) {
    v.waitsFor = KeyOf(clip, settings.pitch);
    v.offset = startTime;
    const VoiceId id = next_++;
    voices_.emplace(id, std::move(v));
    return id;
  }
  if (!v.samples || !Start(v, startTime)) return 0;
  const VoiceId id = next_++;
  if (VoiceId old = channelOwner_[static_cast<std::size_t>(v.channel)]) voices_.erase(old); // channel taken over
  channelOwner_[static_cast<std::size_t>(v.channel)] = id;
  voices_.emplace(id, std::move(v));
  return id;
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void SdlAudioBackend::Update(VoiceId id, const VoiceSettings& settings) {
  Voice* v = Find(id);
  if (!v) return;
  // Only the volume can change: pitch is already in the samples and looping is fixed at the start.
  // A waiting voice has no channel yet; Start applies the stored volume.
  v->settings.volume = settings.volume;
  if (v->waitsFor) return;
  Mix_Volume(v->channel, static_cast<int>(std::clamp(settings.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioBackend::SetPaused(VoiceId id, bool paused) {
  Voice* v = Find(id);
  if (v && v->waitsFor) v->startPaused = paused;
  // Repeating the current state does nothing, so playing time is not added twice.
  if (!v || v->waitsFor || paused == (v->resumedAt == 0)) return;
  if (paused) {
    v->played += static_cast<double>(SDL_GetTicks64() - v->resumedAt) / 1000.0;
    v->resumedAt = 0;
    Mix_Pause(v->channel);
  } else {
    v->resumedAt = SDL_GetTicks64();
    Mix_Resume(v->channel);
  }
}

void SdlAudioBackend::Stop(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  // A waiting voice has no channel to halt; its decode goes on and still fills the cache.
  if (!v->waitsFor) {
    Mix_HaltChannel(v->channel);
    channelOwner_[static_cast<std::size_t>(v->channel)] = 0;
  }
  voices_.erase(id);
}

bool SdlAudioBackend::IsFinished(VoiceId id) const {
  const Voice* v = Find(id);
  // An unknown id counts as finished, a voice waiting for its decode does not.
  return !v || (!v->waitsFor && !Mix_Playing(v->channel));
}

double SdlAudioBackend::Elapsed(const Voice& v) const {
  double t = v.played;
  if (v.resumedAt) t += static_cast<double>(SDL_GetTicks64() - v.resumedAt) / 1000.0;
  return t;
}

double SdlAudioBackend::Position(VoiceId id) const {
  const Voice* v = Find(id);
  if (!v) return 0;
  if (v->waitsFor) return v->offset;
  const double length = v->samples->seconds();
  const double at = v->offset + Elapsed(*v);
  // Five seconds into a 2 s loop started at 0 reads as 1 s; a one-shot stays at its length.
  return v->settings.loop && length > 0 ? std::fmod(at, length) : std::min(at, length);
}

void SdlAudioBackend::Seek(VoiceId id, double seconds) {
  Voice* v = Find(id);
  if (!v) return;
  if (v->waitsFor) {
    v->offset = seconds;
    return;
  }
  // Start sets the voice playing again, so the pause is noted first and restored after. Seeking a
  // one-shot to its end or beyond stops it and ends its id.
  const bool paused = v->resumedAt == 0;
  if (!Start(*v, seconds)) return Stop(id);
  if (paused) SetPaused(id, true);
}

} // namespace eng
