/*
 * Makes clips of two kinds: authored numbers turned into samples on demand, and WAV files known by
 * their header. The stored file path tells them apart: FromWav sets it, and Synthesize returns no
 * samples for such a clip. Both kinds keep their duration in `length`, which FromWav works out
 * from the size of the data chunk. FromWav is also the loader registered for ".wav", so its null
 * result is what a failed load gives.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

ENG_REFLECT(AudioClip, DataAsset) {
  f("waveform", &AudioClip::waveform);
  f("frequency", &AudioClip::frequency);
  f("endFrequency", &AudioClip::endFrequency);
  f("length", &AudioClip::length);
  f("volume", &AudioClip::volume);
  f("attack", &AudioClip::attack);
  f("release", &AudioClip::release);
}

std::shared_ptr<AudioClip> AudioClip::Tone(float seconds, float hertz, Waveform wave) {
  auto clip = std::make_shared<AudioClip>();
  // NaN and infinity become 0 as well, since Synthesize casts length times rate to a sample count.
  clip->length = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  clip->frequency = hertz;
  clip->waveform = wave;
  return clip;
}

std::vector<float> AudioClip::Synthesize(int rate) const {
  if (rate <= 0 || isFile()) return {};
  // The fraction is cut off: 0.01 s at 22050 Hz is 220.5, so 220 samples.
  const std::size_t n = static_cast<std::size_t>(lengthSeconds() * float(rate));
  std::vector<float> out(n);
  const float f0 = std::clamp(frequency, 20.0f, 20000.0f);
  const float f1 = endFrequency < 0 ? f0 : std::clamp(endFrequency, 20.0f, 20000.0f);
  const float amp = std::clamp(volume, 0.0f, 1.0f);
  double phase = 0;
  // Must not be 0: the xor and shift steps below would then give 0 for ever.
  std::uint32_t noise = 0x9E3779B9u;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = float(i) / float(rate);
    // Runs from 0 at the first sample to 1 at the last, so a sweep ends on f1. A lone sample would
    // divide by 0.
    const float k = n > 1 ? float(i) / float(n - 1) : 0.0f;
    // Phase counts cycles and adds up from sample to sample, so a sweep changes pitch without
    // jumps in the wave. At 441 Hz and a rate of 44100 each step is 0.01.
    phase += (f0 + (f1 - f0) * k) / double(rate);
    const float p = float(phase - std::floor(phase));
    float s = 0;
    switch (waveform) {
      case Waveform::Sine:
        s = std::sin(p * 6.2831853f);
        break;
      case Waveform::Square:
        s = p < 0.5f ? 1.0f : -1.0f;
        break;
      case Waveform::Triangle:
        // Falls from 1 at p = 0 through 0 at 0.25 to -1 at 0.5, then climbs back.
        s = 4 * std::abs(p - 0.5f) - 1;
        break;
      case Waveform::Saw:
        s = 2 * p - 1;
        break;
      case Waveform::Noise:
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        // Dividing 32 bits by 2^31 gives 0 to 2, and the -1 centres that on 0.
        s = float(noise) / 2147483648.0f - 1;
        break;
    }
    float env = 1;
    if (attack > 0 && t < attack) env = t / attack;
    const float left = lengthSeconds() - t;
    // The lower fade wins, so a clip shorter than attack plus release never reaches full level.
    // With a release of 0.05 s, 0.01 s before the end gives 0.2.
    if (release > 0 && left < release) env = std::min(env, std::max(0.0f, left / release));
    out[i] = s * amp * env;
  }
  return out;
}

namespace {

// WAV numbers are little-endian, and building them byte by byte works on any host. The top byte is
// widened first because shifting it as an int could overflow.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& fullPath, const std::string& path) {
  auto fail = [&](const char* why) {
    Log::Error(fmt::format("{}: error: {}", path, why));
    return std::shared_ptr<AudioClip>();
  };
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return fail("cannot open the file");
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
    return fail("not a WAV file");
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::uint64_t dataBytes = 0;
  bool haveFormat = false, haveData = false;
  // The two chunks may come in either order, with others between them. The data is skipped too, so
  // a format chunk after it is still found.
  for (int chunks = 0; chunks < 64 && !(haveFormat && haveData); ++chunks) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    const std::uint32_t size = U32(head + 4);
    if (!std::memcmp(head, "fmt ", 4)) {
      unsigned char fmtChunk[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmtChunk), 16)) return fail("broken format chunk");
      format = U16(fmtChunk);
      channels = U16(fmtChunk + 2);
      rate = int(U32(fmtChunk + 4));
      bits = U16(fmtChunk + 14);
      haveFormat = true;
      // Skips the rest of a longer format chunk, plus the pad byte after an odd size: size 18
      // skips 2.
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (!std::memcmp(head, "data", 4)) {
      dataBytes = size;
      haveData = true;
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    } else {
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  if (!haveFormat || !haveData) return fail("no format or no data in the WAV file");
  // Past this test the divisors below are at least 1. A rate too big for int has turned negative
  // and fails the lower limit.
  if ((format != 1 && format != 3 && format != 0xFFFE) || channels < 1 || channels > 8 || rate < 1000 ||
      rate > 384000 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail("unsupported WAV format (PCM or float, 1-8 channels)");
  auto clip = std::make_shared<AudioClip>();
  clip->filePath_ = fullPath;
  clip->sampleRate_ = rate;
  clip->channels_ = channels;
  const std::uint64_t frameBytes = std::uint64_t(channels) * std::uint64_t(bits / 8);
  // Counts whole frames: 176400 bytes of 16-bit stereo, at 4 bytes a frame, are 44100 frames, or 1
  // s at 44100 Hz.
  clip->length = float(double(dataBytes / frameBytes) / double(rate));
  return clip;
}

void AudioClip::RegisterLoader(Assets& assets) { assets.RegisterLoader(".wav", &AudioClip::FromWav); }

// Every asset cache reads ".wav" paths as clips.
ENG_ASSET_LOADER(".wav", &AudioClip::FromWav);

} // namespace eng
