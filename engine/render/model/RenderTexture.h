#pragma once
// An off-screen picture a camera renders into and UI images show, known by
// name (character portraits: a camera films the portrait model into
// "Portrait", an image in a panel shows "Portrait"). Authored as
//   { "type": "RenderTexture", "name": "Portrait", "width": 512, "height": 512 }
// The renderer makes the GPU side on first use; a name no camera draws into
// shows as transparent.
#include <string>

#include "engine/core/Assets.h"

namespace eng {

class RenderTexture : public DataAsset {
public:
  ENG_TYPE(RenderTexture)

  static constexpr int kMaxSize = 4096;
  std::string name; ///< What UI images name in their renderTexture field.
  int width = 512;  ///< Pixels. [1, 4096]
  int height = 512; ///< Pixels. [1, 4096]

  // Width and height clamped into the valid range.
  int safeWidth() const { return width < 1 ? 1 : width > kMaxSize ? kMaxSize : width; }
  int safeHeight() const { return height < 1 ? 1 : height > kMaxSize ? kMaxSize : height; }
};

} // namespace eng
