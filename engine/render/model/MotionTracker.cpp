/*
 * Compares each mesh's look with the one stored for it and counts the frames it stays equal.
 * Update does the counting and raises the generation as meshes enter or leave the settled set.
 * Settled only reads those counts, so its answer is as old as the last Update.
 */
#include "engine/render/model/MotionTracker.h"

#include "engine/core/SceneObject.h"
#include "engine/render/model/MeshRenderer.h"

namespace eng {

MotionTracker::Look MotionTracker::LookOf(const MeshRenderer& mesh) {
  Look look;
  look.world = mesh.transform().WorldMatrix();
  look.shape = mesh.mesh;
  look.layer = mesh.object().layer;
  look.castShadows = mesh.castShadows;
  if (const Material* m = mesh.activeMaterial()) {
    look.hasMaterial = true;
    look.shader = m->shader;
    look.baseColor = m->baseColor;
    look.emissionColor = m->emissionColor;
    look.mainTexture = m->mainTexture;
    look.textureOffset = m->mainTextureOffset;
    look.textureScale = m->mainTextureScale;
    look.transparent = m->transparent;
  }
  return look;
}

void MotionTracker::Update(const std::vector<MeshRenderer*>& meshes) {
  ++frame_;
  for (const MeshRenderer* mesh : meshes) {
    Look look = LookOf(*mesh);
    auto [it, added] = meshes_.try_emplace(mesh);
    History& h = it->second;
    h.lastSeen = frame_;
    if (added) {
      h.look = std::move(look);
      continue;
    }
    if (h.look == look) {
      // The count stops at kSettleFrames, so settling raises the generation once: a mesh added in
      // frame 1 and unchanged since settles in frame 9.
      if (h.stillFrames < kSettleFrames && ++h.stillFrames == kSettleFrames) ++generation_;
      continue;
    }
    // A mesh still counting was not yet settled, so its change leaves the generation alone.
    if (h.stillFrames >= kSettleFrames) ++generation_;
    h.look = std::move(look);
    h.stillFrames = 0;
  }
  // Meshes no longer drawn (disabled or destroyed) leave the picture too.
  std::erase_if(meshes_, [this](const auto& entry) {
    // Works from the stored history and never follows the pointer, which may belong to a destroyed
    // mesh.
    if (entry.second.lastSeen == frame_) return false;
    if (entry.second.stillFrames >= kSettleFrames) ++generation_;
    return true;
  });
}

bool MotionTracker::Settled(const MeshRenderer* mesh) const {
  const auto it = meshes_.find(mesh);
  return it != meshes_.end() && it->second.stillFrames >= kSettleFrames;
}

} // namespace eng
