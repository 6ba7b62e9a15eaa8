#pragma once
// The main camera's brain: each frame, after everything else has moved
// (OnLateUpdate), it puts its Camera where the live virtual camera says.
//
// When the live virtual camera changes, the brain blends: from what the
// camera showed at that moment (mid-blend too) to the new camera's state,
// which keeps updating while the blend runs, over the blend's time and
// curve. The first live camera is cut to. IsBlending() is true from the
// change until the frame the blend reaches its end; the zoom waits for it.
// The brain runs on scaled time, so a paused game holds the camera.
// It writes the transform and field of view only when they change, so a
// camera that stands still lets the renderer keep the still room.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class BlendStyle : std::uint8_t { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlend {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2; ///< Seconds. [>= 0; 0 cuts]
  static void Reflect(Fields<CameraBlend>& f);
  // Progress along the curve for a share of the time in 0..1.
  float Curve(float share) const;
};

// A blend for one pair of cameras, named by their objects ("" matches any).
struct CustomCameraBlend {
  std::string from;
  std::string to;
  CameraBlend blend;
  static void Reflect(Fields<CustomCameraBlend>& f);
};

class Camera;

class CameraBrain : public Component {
public:
  ENG_TYPE(CameraBrain)

  CameraBlend defaultBlend;                    ///< For pairs no custom blend names.
  std::vector<CustomCameraBlend> customBlends; ///< First match wins.

  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  float activeBlendDuration() const { return blending_ ? blend_.time : 0; } // seconds
  float activeBlendElapsed() const { return blending_ ? elapsed_ : 0; }     // seconds
  const CameraState& output() const { return output_; }

  // One update by `seconds`; OnLateUpdate calls it with the frame's scaled time.
  void ManualUpdate(float seconds);
  void OnLateUpdate() override;

private:
  CameraBlend BlendFor(const VirtualCamera* from, const VirtualCamera& to) const;
  void Apply();

  Ref<VirtualCamera> live_;
  CameraState from_;   // what the blend started from
  CameraState output_; // what the camera shows
  CameraBlend blend_;
  float elapsed_ = 0;
  bool blending_ = false;
  bool hasOutput_ = false;
};

} // namespace eng

ENG_ENUM_NAMES(eng::BlendStyle,
               {{eng::BlendStyle::Cut, "Cut"},
                {eng::BlendStyle::EaseInOut, "EaseInOut"},
                {eng::BlendStyle::EaseIn, "EaseIn"},
                {eng::BlendStyle::EaseOut, "EaseOut"},
                {eng::BlendStyle::HardIn, "HardIn"},
                {eng::BlendStyle::HardOut, "HardOut"},
                {eng::BlendStyle::Linear, "Linear"}});
