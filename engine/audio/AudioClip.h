#pragma once
// A sound: a WAV file of the content folder, or a small sound synthesised
// from a few authored numbers. Either way its length is known without a
// sound device, so playback can be tracked headless.
//
//   "click": "sounds/click.wav"                                 (a WAV file)
//   { "type": "AudioClip", "waveform": "Sine", "frequency": 880,
//     "endFrequency": 440, "length": 0.12, "volume": 0.6 }      (synthesised)
//
// A WAV file is read only for its header (format and length); the SDL sound
// back end decodes it from `filePath()`. A file that is not a readable PCM
// WAV logs an error and gives no clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

class AudioClip : public DataAsset {
public:
  ENG_TYPE(AudioClip)

  // Synthesised clips (ignored for WAV files).
  Waveform waveform = Waveform::Sine;
  float frequency = 440;   ///< Start pitch in hertz. [20..20000]
  float endFrequency = -1; ///< End pitch in hertz for a sweep; < 0 = no sweep.
  float length = 0.1f;     ///< Seconds. [>= 0]
  float volume = 0.8f;     ///< Peak amplitude. [0..1]
  float attack = 0.005f;   ///< Fade-in seconds. [>= 0]
  float release = 0.05f;   ///< Fade-out seconds at the end. [>= 0]

  float lengthSeconds() const { return length > 0 ? length : 0.0f; }
  bool isFile() const { return !filePath_.empty(); }
  const std::string& filePath() const { return filePath_; } // on disk; empty when synthesised
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  // Mono samples in -1..1 of a synthesised clip (noise from eng::Random's
  // current state is not used: a fixed seed keeps clips identical).
  std::vector<float> Synthesize(int sampleRate) const;

  // A clip made in code.
  static std::shared_ptr<AudioClip> Tone(float seconds, float hertz = 440, Waveform wave = Waveform::Sine);
  // Reads a WAV header; null (with an error logged) when it is not a PCM WAV.
  static std::shared_ptr<AudioClip> FromWav(const std::string& fullPath, const std::string& path);
  // Registers the ".wav" loader on an asset cache (the audio module does).
  static void RegisterLoader(Assets& assets);

private:
  std::string filePath_;
  int sampleRate_ = 44100;
  int channels_ = 1;
};

} // namespace eng

ENG_ENUM_NAMES(eng::Waveform,
               {{eng::Waveform::Sine, "Sine"},
                {eng::Waveform::Square, "Square"},
                {eng::Waveform::Triangle, "Triangle"},
                {eng::Waveform::Saw, "Saw"},
                {eng::Waveform::Noise, "Noise"}});
