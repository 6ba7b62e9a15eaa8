/*
 * Turns boxes into a Detour mesh in one pass through Recast. Build collects the tops of walkable
 * boxes as triangles, rasterises them into a grid, cuts out the obstacles' footprints, shrinks
 * what is left by the agent's radius and traces it into polygons, which Detour then packs into its
 * own format. Each stage reads the result of the one before, so their order is fixed. A failure at
 * any stage returns null with a reason, and the intermediate results are freed on the way out.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace eng {
namespace {

// Detour's default filter passes over polygons without any flag, so walkable ones need at least
// this bit.
constexpr unsigned short kWalkFlag = 1;
// Detour's own limit for a polygon.
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 2048;

std::array<glm::vec3, 8> Corners(const glm::mat4& world) {
  std::array<glm::vec3, 8> corners;
  int i = 0;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) corners[static_cast<std::size_t>(i++)] = glm::vec3(world * glm::vec4(x, y, z, 1));
  return corners;
}

// The ground a walkable box gives: its top face as two triangles wound so
// that their normals point up (Recast's slope test reads them).
void AddTop(const glm::mat4& world, std::vector<float>& verts, std::vector<int>& tris) {
  // Indices count from the vertices already present, so a second box starts at 4.
  const int base = static_cast<int>(verts.size() / 3);
  for (const glm::vec2 c :
       {glm::vec2(-0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, -0.5f)}) {
    const glm::vec3 p = glm::vec3(world * glm::vec4(c.x, 0.5f, c.y, 1));
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  auto add = [&](int a, int b, int c) {
    const float* v = verts.data();
    const glm::vec3 pa(v[(base + a) * 3], v[(base + a) * 3 + 1], v[(base + a) * 3 + 2]);
    const glm::vec3 pb(v[(base + b) * 3], v[(base + b) * 3 + 1], v[(base + b) * 3 + 2]);
    const glm::vec3 pc(v[(base + c) * 3], v[(base + c) * 3 + 1], v[(base + c) * 3 + 2]);
    // For an unscaled box, corners 0, 1, 2 give a cross product with y = 1 and the order is kept.
    // A matrix that mirrors x gives -1, so b and c are swapped.
    if (glm::cross(pb - pa, pc - pa).y >= 0) tris.insert(tris.end(), {base + a, base + b, base + c});
    else tris.insert(tris.end(), {base + a, base + c, base + b});
  };
  add(0, 1, 2);
  add(0, 2, 3);
}

// The footprint of an obstacle box on the ground: the convex hull of its
// corners seen from above (monotone chain), as Recast's (x, y, z) list.
std::vector<float> Footprint(const std::array<glm::vec3, 8>& corners) {
  // The y of these 2D points holds the world z.
  std::vector<glm::vec2> points;
  for (const glm::vec3& c : corners) points.emplace_back(c.x, c.z);
  std::sort(points.begin(), points.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // The lower side of the hull, from left to right. Popping on 0 as well as on right turns also
  // drops duplicates and points on a straight edge: an upright box gives each ground corner twice,
  // and its 8 points end as 4.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper side, walking back from the last point but one. The bound `lower` keeps the finished
  // lower side from being popped.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The walk ends on the point it began with, so the repeat is dropped.
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (const glm::vec2 p : hull) out.insert(out.end(), {p.x, 0, p.y});
  return out;
}

// Owns Recast's intermediate results for one build.
struct RecastBuild {
  rcContext ctx{false};
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  // Runs on every return from Build, so its early exits need no cleanup of their own.
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig MakeConfig(const NavBuildSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg{};
  // The minimums keep the divisions below away from zero.
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.005f);
  cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 90.0f);
  // Recast wants whole cells, rounded to the strict side. With cells of 0.05 by 0.02, height 1.61
  // is 80.5 cells and becomes 81, climb 0.11 is 5.5 and becomes 5, radius 0.27 is 5.4 and becomes
  // 6.
  cfg.walkableHeight = static_cast<int>(std::ceil(std::max(s.agentHeight, cfg.ch) / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(std::max(s.agentMaxClimb, 0.0f) / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(std::max(s.agentRadius, 0.0f) / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count grid cells, so their size in units changes with cellSize: at 0.05 they are
  // 0.01 and 1 square units.
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

} // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Needs the query that Build sets up; `out` is left untouched when nothing is found.
bool NavMesh::NearestPoint(const glm::vec3& at, const glm::vec3& halfExtents, glm::vec3& out) const {
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&at.x, &halfExtents.x, &filter, &ref, nearest)) || !ref) return false;
  out = {nearest[0], nearest[1], nearest[2]};
  return true;
}

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                                        std::string& error) {
  std::vector<float> verts;
  std::vector<int> tris;
  for (const NavBox& box : boxes)
    if (box.walkable) AddTop(box.world, verts, tris);
  if (tris.empty()) {
    error = "no walkable ground";
    return nullptr;
  }
  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
  // A flat floor has no height of its own, so the grid is given room for a step below and an agent
  // above: a floor at 0 with the default settings spans -0.2 to 1.7.
  bmin[1] -= settings.agentMaxClimb + 0.1f;
  bmax[1] += settings.agentHeight + 0.1f;
  const rcConfig cfg = MakeConfig(settings, bmin, bmax);

  RecastBuild b;
  const int triCount = static_cast<int>(tris.size() / 3);
  // Zero is Recast's unwalkable area; the call below marks only triangles that are not too steep.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
  rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                          triCount, areas.data());
  if (!rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcRasterizeTriangles(&b.ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            triCount, *b.solid, cfg.walkableClimb)) {
    error = "the ground could not be rasterised";
    return nullptr;
  }
  // This filter can make spans walkable while the next two only take them away, so running it
  // later could give back what they removed.
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
  if (!rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact)) {
    error = "the compact heightfield could not be built";
    return nullptr;
  }
  // Obstacles take their footprint out of the ground before the agent's
  // radius is eroded, so agents keep that clearance from them too.
  for (const NavBox& box : boxes) {
    if (box.walkable) continue;
    const auto corners = Corners(box.world);
    float low = corners[0].y, high = corners[0].y;
    // The lowest and highest corners bound the heights to clear. The range starts one climb lower,
    // so a box hovering at 0.05 with climb 0.1 still clears the floor at 0.
    for (const glm::vec3& c : corners) low = std::min(low, c.y), high = std::max(high, c.y);
    const std::vector<float> footprint = Footprint(corners);
    // Fewer than three points (9 floats) means the footprint is a line or a point, with no area to
    // clear.
    if (footprint.size() >= 9)
      rcMarkConvexPolyArea(&b.ctx, footprint.data(), static_cast<int>(footprint.size() / 3),
                           low - settings.agentMaxClimb, high, RC_NULL_AREA, *b.compact);
  }
  if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&b.ctx, *b.compact) ||
      !rcBuildRegions(&b.ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&b.ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours) ||
      !rcBuildPolyMesh(&b.ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys) ||
      !rcBuildPolyMeshDetail(&b.ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail)) {
    error = "Recast could not build the mesh";
    return nullptr;
  }
  // Recast can succeed and still produce no polygons.
  if (b.polys->npolys == 0) {
    error = "no walkable ground is left once obstacles and clearance are taken out";
    return nullptr;
  }
  for (int i = 0; i < b.polys->npolys; ++i) b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // The params only borrow the arrays in `b`, which must live until dtCreateNavMeshData has copied
  // them.
  dtNavMeshCreateParams params{};
  params.verts = b.polys->verts;
  params.vertCount = b.polys->nverts;
  params.polys = b.polys->polys;
  params.polyAreas = b.polys->areas;
  params.polyFlags = b.polys->flags;
  params.polyCount = b.polys->npolys;
  params.nvp = b.polys->nvp;
  params.detailMeshes = b.detail->meshes;
  params.detailVerts = b.detail->verts;
  params.detailVertsCount = b.detail->nverts;
  params.detailTris = b.detail->tris;
  params.detailTriCount = b.detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, b.polys->bmin);
  rcVcopy(params.bmax, b.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour could not take the mesh";
    return nullptr;
  }
  auto out = std::make_unique<NavMesh>();
  out->mesh_ = dtAllocNavMesh();
  out->query_ = dtAllocNavMeshQuery();
  // On success the mesh owns `data` and frees it, so only this failure path frees it by hand.
  if (dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "Detour could not take the mesh";
    return nullptr;
  }
  if (dtStatusFailed(out->query_->init(out->mesh_, kMaxQueryNodes))) {
    error = "Detour could not make its query";
    return nullptr;
  }
  out->polygons_ = b.polys->npolys;
  // These are the padded grid bounds, so they reach below and above the ground itself.
  out->min_ = {b.polys->bmin[0], b.polys->bmin[1], b.polys->bmin[2]};
  out->max_ = {b.polys->bmax[0], b.polys->bmax[1], b.polys->bmax[2]};
  return out;
}

} // namespace eng
