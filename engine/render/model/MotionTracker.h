#pragma once
// Tells which meshes stand still. A mesh whose transform, shape, layer and
// material have stayed the same for kSettleFrames frames counts as settled;
// any change unsettles it until it has been still that long again.
//
// The renderer keeps a picture of what the settled meshes look like and
// each frame draws only the rest over it, so a room whose furniture stands
// still costs little more than its moving figures. generation() changes
// whenever a mesh joins or leaves the settled set (moved, appeared,
// disabled, destroyed), which is how that picture knows it is out of date.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/render/model/Material.h"
#include "engine/render/model/MeshData.h"

namespace eng {

class MeshRenderer;

class MotionTracker {
public:
  static constexpr int kSettleFrames = 8;

  // Once a frame, with every mesh that will be drawn.
  void Update(const std::vector<MeshRenderer*>& meshes);
  bool Settled(const MeshRenderer* mesh) const;
  std::uint64_t generation() const { return generation_; }

private:
  // Everything about a mesh that shows in its pixels.
  struct Look {
    glm::mat4 world{1};
    PrimitiveShape shape = PrimitiveShape::Box;
    int layer = 0;
    bool castShadows = false;
    bool hasMaterial = false;
    MaterialShader shader = MaterialShader::Lit;
    Color baseColor, emissionColor;
    std::string mainTexture;
    glm::vec2 textureOffset{0}, textureScale{1};
    bool transparent = false;
    bool operator==(const Look&) const = default;
  };
  struct History {
    Look look;
    int stillFrames = 0;
    std::uint64_t lastSeen = 0;
  };
  static Look LookOf(const MeshRenderer& mesh);

  std::unordered_map<const MeshRenderer*, History> meshes_;
  std::uint64_t frame_ = 0;
  std::uint64_t generation_ = 0;
};

} // namespace eng
