#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/gl/CanvasCache.h"
#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/ProgramBinaries.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/SceneBuffer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/ShaderWarmUp.h"
#include "engine/render/gl/StaticLayer.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/TtfTextMeasurer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/render/model/Platform.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/ui/UiSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/WebGlRenderer.h"
#endif

namespace eng::gl {

Renderer::Renderer(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Render, [this] { Render(); });
}

Renderer::~Renderer() {
  engine_.RemoveHook(hook_);
  Shutdown();
}

bool Renderer::Start(FontFiles fonts) {
  if (started_) return true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    Log::Error("The renderer needs a current GL context");
    return false;
  }
  gl::CheckErrors("glGetString(GL_VERSION)", __FILE__, __LINE__);
  const char* rasteriser = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#ifdef __EMSCRIPTEN__
  const std::string unmasked = web::UnmaskedRendererName(); // GL_RENDERER says only "WebKit WebGL"
  if (!unmasked.empty()) rasteriser = unmasked.c_str();
  Log::Info(std::string("WebGL draws with ") + (rasteriser ? rasteriser : "an unnamed rasteriser"));
#endif
  const bool software = Platform::IsSoftwareRendererName(rasteriser ? rasteriser : "");
  software_ = software;
  engine_.Module<Platform>().SetSoftwareRenderer(software);
  const std::string& data = engine_.Module<Platform>().dataFolder();
  binaries_ = std::make_unique<ProgramBinaries>(data.empty() ? std::string() : data + "shaders/");
  textures_ = std::make_unique<TextureCache>(engine_.assets());
  text_ = std::make_unique<TextRenderer>(fonts);
  targets_ = std::make_unique<RenderTargets>();
  scene_ = std::make_unique<SceneRenderer>(*textures_, binaries_.get());
  ui_ = std::make_unique<UiRenderer>(
      *textures_, *text_, [this](std::string_view name) { return targets_->Find(name); }, engine_.assets(),
      binaries_.get());
  ui_->SetOneTexturePerBatch(software);
  ui_->SetPlainBatches(software);
  buffer_ = std::make_unique<SceneBuffer>();
  movingBuffer_ = std::make_unique<SceneBuffer>();
  staticLayer_ = std::make_unique<StaticLayer>();
  canvasCache_ = std::make_unique<CanvasCache>();
  engine_.Module<RenderWorld>().drawn = true;
  // The UI measures with the fonts we draw with, and sizes pictures by their files.
  if (UiSystem* ui = UiSystem::Get()) {
    ui->SetTextMeasurer(std::make_shared<TtfTextMeasurer>(fonts));
    ui->SetSpriteSizeSource([this](const std::string& sprite) -> std::optional<glm::vec2> {
      const GlTexture* t = textures_ ? textures_->Get(sprite) : nullptr;
      if (!t) return std::nullopt;
      return glm::vec2(t->size());
    });
  }
  started_ = true;
  return true;
}

void Renderer::Shutdown() {
  if (started_)
    if (UiSystem* ui = UiSystem::Find()) ui->SetSpriteSizeSource(nullptr);
  // Owners of GL objects first, then the caches they draw from.
  if (warmUp_)
    if (RenderWorld* world = CurrentRenderWorld()) world->warmingUp = false;
  warmUp_.reset();
  canvasCache_.reset();
  staticLayer_.reset();
  buffer_.reset();
  movingBuffer_.reset();
  lastCamera_ = nullptr;
  ui_.reset();
  scene_.reset();
  targets_.reset();
  text_.reset();
  textures_.reset();
  binaries_.reset();
  started_ = false;
}

void Renderer::BeginWarmUp(std::function<bool()> after) {
  if (!started_ || warmUp_) return;
  warmUp_ = std::make_unique<ShaderWarmUp>(*scene_, *ui_, *textures_, *targets_);
  if (after) warmUp_->WaitFor(std::move(after));
  engine_.Module<RenderWorld>().warmingUp = true;
}

void Renderer::SetDrawableSize(glm::ivec2 pixels) {
  size_ = glm::max(pixels, glm::ivec2(1));
  engine_.Module<Platform>().SetScreenSize(size_);
}

int Renderer::AddCanvasSource(CanvasSource source) {
  sources_.emplace_back(nextSource_, std::move(source));
  return nextSource_++;
}

void Renderer::RemoveCanvasSource(int id) {
  std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

void Renderer::DrawCamera(Camera& camera, glm::ivec2 target, glm::ivec4 viewport, const StillKey* stillKey) {
  auto& world = engine_.Module<RenderWorld>();
  const bool shadows = engine_.Module<Platform>().quality().shadows && camera.drawShadows;
  const bool partial = viewport.x != 0 || viewport.y != 0 || viewport.z != target.x || viewport.w != target.y;
  GL(glViewport(viewport.x, viewport.y, viewport.z, viewport.w));
  if (partial) {
    GL(glEnable(GL_SCISSOR_TEST));
    GL(glScissor(viewport.x, viewport.y, viewport.z, viewport.w));
  }
  const glm::ivec2 size{viewport.z, viewport.w};
  if (stillKey) DrawThroughStaticLayer(camera, size, shadows, *stillKey);
  else scene_->Draw(camera, world, size, shadows);
  DrawWorldCanvases(camera, size);
  for (const auto& overlay : camera.overlayStack) {
    Camera* o = overlay.Get();
    if (!o || !o->isActiveAndEnabled() || o == &camera) continue;
    scene_->Draw(*o, world, size, false);
  }
  if (partial) GL(glDisable(GL_SCISSOR_TEST));
  ++stats_.cameras;
}

void Renderer::DrawThroughStaticLayer(Camera& camera, glm::ivec2 size, bool shadows, const StillKey& key) {
  auto& world = engine_.Module<RenderWorld>();
  if (!staticLayer_->Restore(key, buffer_->framebuffer(), size)) {
    scene_->Draw(camera, world, size, shadows, SceneRenderer::Pass::Still);
    staticLayer_->Offer(key, buffer_->framebuffer(), size);
  }
  scene_->Draw(camera, world, size, shadows, SceneRenderer::Pass::Moving);
}

void Renderer::DrawWorldCanvases(Camera& camera, glm::ivec2 viewport) {
  const glm::mat4 vp = camera.ProjectionMatrix(static_cast<float>(viewport.x) / viewport.y) * camera.ViewMatrix();
  for (const UiCanvasDraw* canvas : canvases_) {
    if (!canvas->worldSpace) continue;
    GL(glEnable(GL_DEPTH_TEST));
    ui_->DrawInWorld(*canvas, vp, viewport);
  }
}

void Renderer::DrawScreenCanvases(GLuint target) {
  GL(glDisable(GL_DEPTH_TEST));
  std::size_t index = 0;
  for (const UiCanvasDraw* canvas : canvases_)
    if (!canvas->worldSpace) canvasCache_->Draw(index++, *canvas, target, size_, *ui_);
  canvasCache_->EndFrame();
}

// The share of the screen's size a moving room draws at.
constexpr float kMovingScale = 0.5f;

void Renderer::Render() {
  if (!started_) return;
  // A few milliseconds of readying programs, behind the loading screen.
  constexpr double kWarmUpSeconds = 0.006;
  if (warmUp_ && warmUp_->Run(kWarmUpSeconds, size_)) {
    warmUp_.reset();
    engine_.Module<RenderWorld>().warmingUp = false;
  }
  ++frame_;
  stats_ = {};
  scene_->ResetStats();
  ui_->ResetStats();
  canvases_.clear();
  uiDraws_.clear();
  if (UiSystem* ui = UiSystem::Find()) ui->CollectDraws(uiDraws_);
  for (const UiCanvasDraw& d : uiDraws_) canvases_.push_back(&d);
  for (auto& [id, source] : sources_) source(canvases_);
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const UiCanvasDraw* a, const UiCanvasDraw* b) { return a->sortOrder < b->sortOrder; });
  // A screen canvas that a plain opaque quad covers whole (a loading screen,
  // a full-screen panel) hides the room and every canvas under it: they are
  // not drawn, and the frame costs the covering canvas's pixels only.
  const auto cover =
      std::find_if(canvases_.rbegin(), canvases_.rend(), [](const UiCanvasDraw* c) { return CoversScreen(*c); });
  const bool covered = cover != canvases_.rend();
  if (covered) canvases_.erase(canvases_.begin(), std::prev(cover.base()));
  stats_.covered = covered;

  auto& world = engine_.Module<RenderWorld>();
  scene_->BeginFrame(world);
  std::vector<Camera*> bases;
  for (Camera* c : world.cameras)
    if (c->renderType == CameraRenderType::Base) bases.push_back(c);
  std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // 1. Cameras drawing into render textures: a new one at once, then on
  // every drawEvery-th frame.
  std::erase_if(textureCameraFrames_, [&bases](const auto& entry) {
    return std::find(bases.begin(), bases.end(), entry.first) == bases.end();
  });
  for (Camera* c : bases) {
    if (!c->targetTexture) continue;
    auto [last, isNew] = textureCameraFrames_.try_emplace(c, frame_);
    if (!isNew && frame_ - last->second < static_cast<std::uint64_t>(std::max(c->drawEvery, 1))) continue;
    last->second = frame_;
    const RenderTexture& rt = *c->targetTexture;
    const glm::ivec2 size{rt.safeWidth(), rt.safeHeight()};
    RenderTarget* target = targets_->Get(rt.name.empty() ? rt.assetPath() : rt.name, size);
    if (!target) continue;
    GL(glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer));
    const glm::vec4 r = c->rect;
    DrawCamera(*c, size,
               {std::lround(r.x * size.x), std::lround(r.y * size.y), std::max(1L, std::lround(r.z * size.x)),
                std::max(1L, std::lround(r.w * size.y))});
  }

  // 2. Screen cameras, into an off-screen scene buffer: the window has no
  // depth buffer (see Window.h), so the UI over it takes a software
  // rasteriser's quick path for plain rectangles. A lone full-screen camera
  // whose still picture was the same last frame starts from the static
  // layer, the kept copy of that picture; while it moves on a software
  // rasteriser it draws at the moving size. No static layer when
  // multisampled: GL ES cannot copy into a multisampled buffer.
  const QualityLevel& quality = engine_.Module<Platform>().quality();
  const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::vec2(size_) * quality.resolutionScale), glm::ivec2(1));
  const int samples = buffer_->SupportedSamples(quality.msaaSamples);
  std::vector<Camera*> screenCameras;
  for (Camera* c : bases)
    if (!c->targetTexture && !covered) screenCameras.push_back(c);
  Camera* lone = screenCameras.size() == 1 ? screenCameras.front() : nullptr;
  if (lone &&
      (lone->rect != glm::vec4(0, 0, 1, 1) ||
       (lone->clearFlags != CameraClear::Skybox && lone->clearFlags != CameraClear::SolidColor)))
    lone = nullptr;
  StillKey stillKey;
  if (lone && samples == 0) stillKey = scene_->StillKey(*lone, world, sceneSize, quality.shadows && lone->drawShadows);
  // While a lone camera moves on a software rasteriser, the room draws at
  // half the screen's size, scaled up under the UI, which stays sharp: a
  // quarter of the pixels costs about a quarter of the time, and a moving
  // picture shows little of the detail lost. The first frame the camera
  // stands still draws sharp again (and the static layer takes over).
  bool moving = false;
  if (lone) {
    const glm::mat4 view =
        lone->ProjectionMatrix(static_cast<float>(size_.x) / static_cast<float>(size_.y)) * lone->ViewMatrix();
    moving = software_ && samples == 0 && lone == lastCamera_ && view != lastView_;
    lastView_ = view;
  }
  lastCamera_ = lone;
  const glm::ivec2 movingSize =
      glm::max(glm::ivec2(glm::vec2(size_) * std::min(quality.resolutionScale, kMovingScale)), glm::ivec2(1));
  moving = moving && movingSize != sceneSize;
  SceneBuffer& sceneBuffer = moving ? *movingBuffer_ : *buffer_;
  const glm::ivec2 drawSize = moving ? movingSize : sceneSize;
  // Without a buffer (the GL refused one) the cameras draw straight onto
  // the screen, which then has no depth test.
  const bool buffered = !screenCameras.empty() && sceneBuffer.Begin(drawSize, moving ? 0 : samples);
  if (!buffered) GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  const glm::ivec2 target = buffered ? drawSize : size_;
  for (Camera* c : screenCameras) {
    const glm::vec4 r = c->rect;
    const glm::ivec4 viewport{std::lround(r.x * target.x), std::lround(r.y * target.y),
                              std::max(1L, std::lround(r.z * target.x)), std::max(1L, std::lround(r.w * target.y))};
    const bool throughLayer = buffered && !moving && c == lone && !stillKey.empty(); // a key only without samples
    DrawCamera(*c, target, viewport, throughLayer ? &stillKey : nullptr);
  }
  if (stillKey.empty()) staticLayer_->Forget();
  else if (!buffered || moving) staticLayer_->Note(stillKey);
  stats_.movingScene = buffered && moving;
  if (buffered) sceneBuffer.Resolve(size_); // scaled and resolved onto the screen
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  GL(glViewport(0, 0, size_.x, size_.y));
  if (screenCameras.empty()) {
    GL(glClearColor(0, 0, 0, 1));
    GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
  }

  // 3. Screen-space UI on top, straight onto the screen.
  DrawScreenCanvases(0);
  ui_->EndFrame();
  text_->EndFrame();
  stats_.drawCalls = scene_->stats().drawCalls;
  stats_.particles = scene_->stats().particles;
  stats_.uiDrawCalls = ui_->drawCalls();
  stats_.keptCanvases = canvasCache_->kept();
}

std::vector<std::uint8_t> Renderer::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4);
  if (!started_) return pixels;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL(glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
  // GL rows run bottom to top; pictures run top to bottom.
  const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < size_.y / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(size_.y - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  return pixels;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) const {
  std::vector<std::uint8_t> pixels = ReadPixels();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size_.x, size_.y, 32, size_.x * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Cannot make the screenshot picture: ") + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::Error("Cannot write the screenshot '" + pngPath + "': " + IMG_GetError());
  return ok;
}

} // namespace eng::gl
