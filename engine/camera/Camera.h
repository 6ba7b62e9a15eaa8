#pragma once
// A view into the scene: a perspective (or orthographic) projection from its
// object's transform, looking along +Z with +Y up.
//
// Base cameras render in order of `depth` (lower first) into the screen or
// into their target texture. Each base camera then draws its overlay stack:
// overlay cameras whose pictures go on top of its own with only the depth
// cleared, so a UI camera draws over the main camera. An overlay camera is
// drawn only through a stack. Screen points are in pixels with the origin at
// the bottom-left and y up; their z is the distance in front of the camera
// in world units. Camera::main() is the first enabled camera tagged
// "MainCamera".
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/render/model/RenderTexture.h"

namespace eng {

enum class CameraClear : std::uint8_t { Skybox, SolidColor, DepthOnly, Nothing };
enum class CameraRenderType : std::uint8_t { Base, Overlay };

class Camera : public Component {
public:
  ENG_TYPE(Camera)

  float fieldOfView = 60.0f;   ///< Vertical field of view in degrees. [1, 179]
  float nearClipPlane = 0.1f;  ///< World units. [> 0]
  float farClipPlane = 100.0f; ///< World units. [> near]
  bool orthographic = false;
  float orthographicSize = 5.0f; ///< Half the view height in world units (orthographic). [> 0]
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1}; ///< Clear colour for SolidColor.
  float depth = 0;                               ///< Draw order of base cameras: lower draws first.
  CameraRenderType renderType = CameraRenderType::Base;
  std::vector<Ref<Camera>> overlayStack; ///< Overlay cameras drawn over this one, in order.
  int cullingMask = -1;                  ///< Bit per object layer; -1 sees every layer.
  glm::vec4 rect{0, 0, 1, 1};            ///< Viewport: x, y, width, height as fractions of the target. [0, 1]
  AssetRef<RenderTexture> targetTexture; ///< Draw into this instead of the screen.
  bool drawShadows = true;               ///< Floor shadows, where the quality level has them (a portrait has no floor).
  int drawEvery =
      1; ///< With a target texture: draws on every N-th frame, the picture held between (a portrait moves smoothly at 30 Hz). [>= 1]

  static Camera* main();

  // Pixel size of what this camera draws into (target texture or screen).
  glm::vec2 targetSize() const;
  glm::vec2 pixelSize() const; // the viewport part of it
  float aspect() const;

  glm::mat4 ViewMatrix() const;       // world -> view (GL convention, looking down -Z)
  glm::mat4 ProjectionMatrix() const; // with this camera's aspect
  glm::mat4 ProjectionMatrix(float aspect) const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const; // x, y in 0..1
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z = distance in front
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  bool Sees(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }
  void AddOverlay(Camera* overlay);
  void RemoveOverlay(Camera* overlay);

  void OnEnable() override;
  void OnDisable() override;

private:
  glm::vec2 ViewportOrigin() const;
};

} // namespace eng

ENG_ENUM_NAMES(eng::CameraClear,
               {{eng::CameraClear::Skybox, "Skybox"},
                {eng::CameraClear::SolidColor, "SolidColor"},
                {eng::CameraClear::DepthOnly, "DepthOnly"},
                {eng::CameraClear::Nothing, "Nothing"}});
ENG_ENUM_NAMES(eng::CameraRenderType,
               {{eng::CameraRenderType::Base, "Base"}, {eng::CameraRenderType::Overlay, "Overlay"}});
