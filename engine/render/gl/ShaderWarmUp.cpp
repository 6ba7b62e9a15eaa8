#include "engine/render/gl/ShaderWarmUp.h"

#include <chrono>
#include <string>
#include <vector>

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/SceneBuffer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/Material.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/ui/UiDrawList.h"

namespace eng::gl {
namespace {

constexpr glm::ivec2 kSize{8, 8}; // pixels drawn in each target
// Names no content path can take (they hold a ':').
// Pictures of each shape the driver tells apart: sides a power of two or
// not, each way (a 128 x 80 picture is a kind of its own).
struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"warm-up:pot", 4, 4}, {"warm-up:npot", 3, 3}, {"warm-up:wide", 4, 3}, {"warm-up:tall", 3, 4}};
constexpr const char* kPot = "warm-up:pot";
constexpr const char* kNpot = "warm-up:npot";
constexpr const char* kPortrait = "warm-up:portrait"; // a render texture with depth, 8 x 8
constexpr const char* kPicture = "warm-up:picture";   // a kept canvas's picture, 6 x 6

enum Target { kScreen, kBuffer, kRenderTexture, kPictureTarget };

GlTexture Checker(Shape shape, bool repeat) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(shape.width * shape.height * 4), 255);
  for (std::size_t i = 0; i < rgba.size(); i += 8) rgba[i] = 40;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), shape.width, shape.height, 32, shape.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  GlTexture t =
      GlTexture::FromSurface(surface, repeat, repeat); // materials repeat with mipmaps, as the cache loads them
  SDL_FreeSurface(surface);
  return t;
}

UiDrawItem Quad(glm::vec2 lo, glm::vec2 hi, std::string sprite = {}, std::string renderTexture = {}) {
  UiDrawItem item;
  item.rect = {lo, hi};
  item.color = {1, 1, 1, 0.75f};
  item.sprite = std::move(sprite);
  item.renderTexture = std::move(renderTexture);
  return item;
}

UiDrawItem Text(glm::vec2 lo, glm::vec2 hi) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.rect = {lo, hi};
  item.text = "Ag";
  item.fontSize = 6;
  item.color = Color::White();
  return item;
}

} // namespace

// Rooms of objects that belong to no scene (so no hook ever runs and no
// list of the engine's world holds them), each in a world of its own: one
// kind of draw a world, so a step builds about one program's machine code.
struct ShaderWarmUp::World {
  explicit World(TextureCache& cache) : textures(cache) {
    // Made (and, for materials, their mipmaps generated) before the first frame.
    for (bool repeat : {false, true})
      for (const Shape& shape : kShapes) textures.Adopt(shape.name, repeat, Checker(shape, repeat));
    plainCamera = Add<Camera>("camera", {0, 0, 0});
    plainCamera->clearFlags = CameraClear::SolidColor;
    skyCamera = Add<Camera>("sky camera", {0, 0, 0});
    skyCamera->clearFlags = CameraClear::Skybox;
    light = Add<Light>("light", {0, 3, 0});
    light->object().transform().SetLocalEulerAngles({50, 0, 0});
    if (light->direction().y > -0.1f) light->object().transform().SetLocalEulerAngles({-50, 0, 0});
    auto material = [](const char* texture, bool transparent) {
      auto m = std::make_shared<Material>();
      if (texture) m->mainTexture = texture;
      m->transparent = transparent;
      m->baseColor.a = transparent ? 0.5f : 1.0f;
      return m;
    };
    // Opaque and see-through surfaces, plain and with each kind of texture.
    std::vector<const char*> kinds{nullptr}; // plain, then each shape of picture
    for (const Shape& shape : kShapes) kinds.push_back(shape.name);
    for (bool transparent : {false, true})
      for (const char* texture : kinds) {
        auto* r = Add<MeshRenderer>("mesh", {0, 0, 3});
        r->SetMaterial(material(texture, transparent));
        Room().meshes.push_back(r);
      }
    RenderWorld& shadows = Room(); // a box and its shadow
    shadows.meshes.push_back(rooms.front()->meshes.front());
    shadowRoom = &shadows;
    for (const char* texture : kinds) {
      auto* p = Add<ParticleSystem>("particles", {0, 0, 2});
      p->startSize = 0.5f;
      p->startSpeed = 0;
      if (texture) p->material = AssetRef<Material>(material(texture, true));
      p->Emit(2);
      Room().particles.push_back(p);
    }
    skyRoom = &Room();
    for (auto& room : rooms) room->lights.push_back(light);
    // Everything at once, for the render texture (whose format the scene
    // buffer shares, so it builds little).
    all = std::make_unique<RenderWorld>(Engine::Current());
    for (auto& room : rooms) {
      if (room.get() == shadowRoom) continue;
      all->meshes.insert(all->meshes.end(), room->meshes.begin(), room->meshes.end());
      all->particles.insert(all->particles.end(), room->particles.begin(), room->particles.end());
    }
    all->lights.push_back(light);

    // A canvas standing in the room.
    worldCanvas.worldSpace = true;
    worldCanvas.referenceSize = glm::vec2(kSize);
    worldCanvas.worldMatrix = glm::scale(glm::translate(glm::mat4(1), {-0.5f, -0.5f, 2.5f}), glm::vec3(1.0f / 8));
    worldCanvas.items = {Quad({0, 0}, {8, 8}), Text({0, 0}, {8, 8})};
    // Screen canvases, one kind of batch each: plain quads and text from
    // the atlas (exact), pictures from their own textures (filtered), a
    // render texture, and the same clipped.
    auto canvas = [this](std::vector<UiDrawItem> items) {
      UiCanvasDraw& c = canvases.emplace_back();
      c.referenceSize = glm::vec2(kSize);
      c.items = std::move(items);
    };
    canvas({Quad({0, 0}, {8, 8}), Text({0, 0}, {8, 8})});
    std::vector<UiDrawItem> pictures;
    for (const Shape& shape : kShapes) pictures.push_back(Quad({1, 1}, {7, 7}, shape.name));
    for (const char* sprite : {kNpot, kPot}) {
      UiDrawItem& clipped = pictures.emplace_back(Quad({0, 0}, {8, 8}, sprite));
      clipped.clipped = true;
      clipped.clip = {{1, 1}, {5, 5}};
    }
    canvas(std::move(pictures));
    UiDrawItem portrait = Quad({0, 0}, {8, 8}, {}, kPortrait);
    UiDrawItem clipped = portrait;
    clipped.clipped = true;
    clipped.clip = {{2, 2}, {6, 6}};
    canvas({portrait, clipped});
  }
  ~World() {
    buffer.Free();
    for (bool repeat : {false, true})
      for (const Shape& shape : kShapes) textures.Forget(shape.name, repeat);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  template <class T> T* Add(const char* name, glm::vec3 at) {
    auto& o = objects.emplace_back(std::make_unique<SceneObject>(name));
    o->transform().localPosition = at;
    return o->AddComponent<T>();
  }
  RenderWorld& Room() { return *rooms.emplace_back(std::make_unique<RenderWorld>(Engine::Current())); }

  TextureCache& textures;
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<std::unique_ptr<RenderWorld>> rooms;
  std::unique_ptr<RenderWorld> all;
  RenderWorld* shadowRoom = nullptr;
  RenderWorld* skyRoom = nullptr; // the one drawn with the sky behind
  Camera* plainCamera = nullptr;
  Camera* skyCamera = nullptr;
  Light* light = nullptr;
  UiCanvasDraw worldCanvas;
  std::vector<UiCanvasDraw> canvases;
  OffscreenTarget buffer; // as the scene buffer is made
  // The scene buffer copied onto the screen at its size, and the moving
  // room's half-size one scaled up: a software rasteriser builds a copy
  // program for each on first use, some tens of milliseconds, which would
  // otherwise fall on the first frame that draws the room or moves it.
  SceneBuffer sameSize, halfSize;
};

ShaderWarmUp::ShaderWarmUp(SceneRenderer& scene, UiRenderer& ui, TextureCache& textures, RenderTargets& targets)
    : world_(std::make_unique<World>(textures)) {
  std::vector<GlShader*> programs = scene.programs();
  for (GlShader* p : ui.programs()) programs.push_back(p);
  steps_.emplace_back([programs] {
    for (GlShader* p : programs) p->Prepare();
  });
  World& w = *world_;
  // The target of each kind, made when first drawn into.
  auto bind = [&w, &targets](Target kind) -> bool {
    GLuint framebuffer = 0;
    if (kind == kBuffer) {
      if (!w.buffer.framebuffer && !w.buffer.Make(kSize, 0, true)) return false;
      framebuffer = w.buffer.framebuffer;
    } else if (kind == kRenderTexture || kind == kPictureTarget) {
      RenderTarget* t = kind == kRenderTexture ? targets.Get(kPortrait, kSize) : targets.Get(kPicture, {6, 6}, false);
      if (!t) return false;
      framebuffer = t->framebuffer;
    }
    GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GL(glViewport(0, 0, kSize.x, kSize.y));
    return true;
  };
  auto room = [&scene, &w, bind](Target kind, const RenderWorld* world) {
    return [&scene, &w, bind, kind, world] {
      if (!bind(kind)) return;
      GL(glEnable(GL_SCISSOR_TEST)); // the clears stay in the corner
      GL(glScissor(0, 0, kSize.x, kSize.y));
      const Camera& camera = world == w.skyRoom ? *w.skyCamera : *w.plainCamera;
      scene.Draw(camera, *world, kSize, world == w.shadowRoom);
      GL(glDisable(GL_SCISSOR_TEST));
    };
  };
  for (Target kind : {kScreen, kBuffer}) {
    for (const auto& r : w.rooms) steps_.emplace_back(room(kind, r.get()));
    steps_.emplace_back([&ui, &w, bind, kind] {
      if (!bind(kind)) return;
      GL(glEnable(GL_DEPTH_TEST));
      GL(glDepthFunc(GL_LEQUAL));
      GL(glDepthMask(GL_FALSE));
      const Camera& c = *w.plainCamera;
      ui.DrawInWorld(w.worldCanvas, c.ProjectionMatrix(1) * c.ViewMatrix(), kSize);
      GL(glDisable(GL_DEPTH_TEST));
    });
  }
  steps_.emplace_back(room(kRenderTexture, w.all.get()));
  // The kept picture first: the other two lay it over.
  for (Target kind : {kPictureTarget, kScreen, kBuffer}) {
    for (const UiCanvasDraw& canvas : w.canvases)
      steps_.emplace_back([&ui, &canvas, bind, kind] {
        if (!bind(kind)) return;
        GL(glDisable(GL_DEPTH_TEST));
        ui.Draw(canvas, kSize);
      });
    if (kind == kPictureTarget) continue;
    steps_.emplace_back([&ui, &targets, bind, kind] {
      const GlTexture* picture = targets.Find(kPicture);
      if (!picture || !bind(kind)) return;
      GL(glDisable(GL_DEPTH_TEST));
      ui.Composite(picture->id(), {0, 0, 6, 6}, kSize);
    });
  }
  for (SceneBuffer* copy : {&w.sameSize, &w.halfSize})
    steps_.emplace_back([&w, copy] {
      // Sides not a power of two, as a screen's are: the driver tells them apart.
      constexpr glm::ivec2 kScreenLike{6, 6};
      if (!copy->Begin(copy == &w.sameSize ? kScreenLike : kScreenLike / 2, 0)) return;
      GL(glClearColor(0, 0, 0, 1));
      GL(glClear(GL_COLOR_BUFFER_BIT));
      copy->Resolve(kScreenLike);
    });
  steps_.emplace_back([&w, &targets] {
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GL(glEnable(GL_SCISSOR_TEST));
    GL(glScissor(0, 0, kSize.x, kSize.y));
    GL(glClearColor(0, 0, 0, 1));
    GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    GL(glDisable(GL_SCISSOR_TEST));
    w.buffer.Free();
    targets.Remove(kPortrait);
    targets.Remove(kPicture);
  });
}

ShaderWarmUp::~ShaderWarmUp() = default;

bool ShaderWarmUp::Run(double budgetSeconds, glm::ivec2 screen) {
  if (waitFor_) {
    if (!waitFor_()) return false;
    waitFor_ = nullptr;
  }
  using Clock = std::chrono::steady_clock;
  const auto end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
  do {
    if (done()) break;
    steps_[next_++]();
  } while (Clock::now() < end);
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  GL(glViewport(0, 0, screen.x, screen.y));
  if (done()) world_.reset(); // the room and its pictures are not needed again
  return done();
}

} // namespace eng::gl
