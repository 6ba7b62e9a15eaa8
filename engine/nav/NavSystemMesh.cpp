// What the navigation system keeps of the mesh, the same whichever walker
// moves the agents (Detour's crowd, or the browser build's straight lines).
#include <memory>
#include <utility>
#include <vector>

#include "engine/nav/NavSystem.h"

namespace eng {

void NavSystem::SetNavMesh(std::shared_ptr<const NavMesh> mesh, const void* owner) {
  mesh_ = std::move(mesh);
  owner_ = mesh_ ? owner : nullptr;
  RebuildCrowd();
}

std::shared_ptr<const NavMesh> NavSystem::Built(const std::vector<NavBox>& boxes,
                                                const NavBuildSettings& settings) const {
  return built_ && boxes == builtBoxes_ && settings == builtSettings_ ? built_ : nullptr;
}

void NavSystem::RememberBuilt(std::vector<NavBox> boxes, const NavBuildSettings& settings,
                              std::shared_ptr<const NavMesh> mesh) {
  builtBoxes_ = std::move(boxes);
  builtSettings_ = settings;
  built_ = std::move(mesh);
}

void NavSystem::ClearNavMesh(const void* owner) {
  if (owner_ == owner) SetNavMesh(nullptr, nullptr);
}

} // namespace eng
