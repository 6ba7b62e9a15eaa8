/*
 * Plays a parsed script against the running engine, from a hook in the Late phase. Step takes the
 * current step, Ready tests its condition, and Act queues touches on the input module's scripted
 * fingers or feeds a key. The touches play out over later frames, and the next step waits until
 * those fingers are idle. A step that fails is logged, stops the script and quits the engine.
 */
#include "app/core/ScriptPlayer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

namespace app {
namespace {

constexpr float kFullyShown = 0.99f; // opacity at which a fade-in counts as done

// Whether the object is named as the last name of `path` and the names
// before it belong to objects above it, in order (not necessarily parents).
bool PathMatches(const eng::SceneObject& object, std::string_view path) {
  // Names are compared from the last to the first. "HomeMenu/Settings" fits a Settings anywhere
  // below a HomeMenu, even with a Panel between them.
  auto slash = path.rfind('/');
  if (object.name != (slash == std::string_view::npos ? path : path.substr(slash + 1))) return false;
  const eng::SceneObject* at = object.parent();
  while (slash != std::string_view::npos) {
    path = path.substr(0, slash);
    slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    while (at && at->name != name) at = at->parent();
    if (!at) return false;
    // Goes on above the object just matched, so one object cannot stand for two names:
    // "Menu/Menu/Play" needs two Menus.
    at = at->parent();
  }
  return true;
}

eng::Input& InputOf(eng::Engine& engine) { return engine.Module<eng::Input>(); }

} // namespace

ScriptPlayer::ScriptPlayer(eng::Engine& engine, InputScript script) : engine_(engine), script_(std::move(script)) {
  hook_ = engine_.AddHook(eng::Phase::Late, [this] { Step(); });
}

ScriptPlayer::~ScriptPlayer() { engine_.RemoveHook(hook_); }

std::optional<glm::vec2> ScriptPlayer::FindShown(const std::string& path, bool touchable) {
  eng::UiSystem* ui = eng::UiSystem::Find();
  if (!ui) return std::nullopt;
  std::optional<glm::vec2> found;
  const eng::SceneObject* element = nullptr;
  // The last match in draw order is the one on top. Its centre comes from the
  // walk that draws it, in canvas pixels (y down), then goes to the screen (y up).
  for (eng::Canvas* canvas : ui->RootCanvases()) {
    const float scale = canvas->scaleFactor();
    const float height = canvas->canvasSize().y;
    eng::WalkCanvas(*canvas, [&](const eng::UiNode& node) {
      // An element still fading in counts as absent. For a touch it must also take raycasts and be
      // interactable.
      if (node.alpha < kFullyShown || (touchable && !(node.blocksRaycasts && node.interactable))) return;
      if (!PathMatches(*node.object, path)) return;
      const eng::UiRect rect = eng::PlaceNode(node, height).rect;
      const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
      // The flip needs the height in canvas pixels, so it comes before the scaling: with height
      // 1920, centre y 480 and scale 0.5, the screen y is (1920 - 480) * 0.5 = 720.
      found = glm::vec2(centre.x * scale, (height - centre.y) * scale);
      element = node.object;
    });
  }
  // When no touch is meant, an element counts as shown even if something covers it.
  if (!found || !touchable) return found;
  // A touch there must reach it, not something drawn over it.
  const eng::EventSystem* events = eng::EventSystem::Find();
  const auto hit = events ? events->Raycast(*found) : std::nullopt;
  if (!hit || !hit->graphic) return std::nullopt;
  const eng::SceneObject& hitObject = hit->graphic->object();
  // A hit on something inside the element counts too, such as the label on a button.
  return &hitObject == element || hitObject.IsChildOf(*element) ? found : std::nullopt;
}

void ScriptPlayer::Step() {
  // One step a frame at most, and none while fingers of the last one are still down.
  if (failed_ || finished() || !InputOf(engine_).script().idle()) return;
  const ScriptStep& step = script_.steps[next_];
  // A negative stepStart_ marks a step not yet begun. Waits are counted from the first frame in
  // which the step is looked at, after the last one's fingers were lifted.
  if (stepStart_ < 0) stepStart_ = eng::Time::frameCount();
  if (!Ready(step)) return;
  // A failed act leaves next_ on the step that failed.
  if (!Act(step)) return;
  ++next_;
  stepStart_ = -1;
}

bool ScriptPlayer::Ready(const ScriptStep& step) {
  const long long now = eng::Time::frameCount();
  switch (step.wait) {
    case ScriptStep::Wait::None:
      return true;
    case ScriptStep::Wait::AtFrame:
      // A frame that has already gone by does not block: "at 600" reached in frame 700 runs at
      // once.
      return now >= step.frame;
    case ScriptStep::Wait::AfterFrames:
      return now - stepStart_ >= step.frame;
    case ScriptStep::Wait::WhenShown: {
      // Before a touch, the wait lasts until the element can be touched, not just seen; otherwise
      // the action could fail on one that is still covered.
      const bool touches = step.action == ScriptStep::Action::Tap || step.action == ScriptStep::Action::Hold ||
          step.action == ScriptStep::Action::Slide;
      if (FindShown(step.shown, touches)) return true;
      // Tested after the search, so an element that shows in the very last frame still counts.
      if (now - stepStart_ >= step.within)
        Fail(step, fmt::format("'{}' did not show within {} frames", step.shown, step.within));
      return false;
    }
  }
  return false;
}

std::optional<glm::vec2> ScriptPlayer::Where(const ScriptTarget& target, const ScriptStep& step) {
  if (!target.IsElement()) {
    const glm::vec2 screen = InputOf(engine_).screenSize();
    // Script points count y from the top and the screen from the bottom: 0.5 0.8 on 1080 by 1920
    // becomes (540, 384).
    return glm::vec2(target.point.x * screen.x, (1 - target.point.y) * screen.y);
  }
  auto where = FindShown(target.path, true);
  // A target is looked for once, with no waiting; only a "when" condition gives an element time to
  // show.
  if (!where) Fail(step, fmt::format("'{}' is not on the screen to be touched", target.path));
  return where;
}

bool ScriptPlayer::Act(const ScriptStep& step) {
  auto& fingers = InputOf(engine_).script();
  switch (step.action) {
    case ScriptStep::Action::None:
      return true;
    case ScriptStep::Action::Tap:
      if (auto at = Where(step.target, step)) fingers.Tap(*at);
      // Where has already called Fail when it finds nothing, so failed_ tells whether the touch
      // was queued.
      return !failed_;
    case ScriptStep::Action::Hold:
      if (auto at = Where(step.target, step)) fingers.Press(*at).Wait(step.frames).Release();
      return !failed_;
    case ScriptStep::Action::Slide: {
      auto from = Where(step.target, step);
      // The end is looked for only when the start was found, so one slide reports one failure.
      // Both are fixed before the finger goes down, so an element that moves during the slide is
      // not followed.
      auto to = from ? Where(step.to, step) : std::nullopt;
      if (from && to) fingers.Press(*from).MoveTo(*to, step.frames).Release();
      return !failed_;
    }
    case ScriptStep::Action::Key:
      InputOf(engine_).FeedKey(step.text);
      return true;
    case ScriptStep::Action::Screenshot:
      // With no handler set, the step is passed over with a warning, so the same script can run
      // without a window. A handler that returns false fails the script.
      if (!onScreenshot) eng::Log::Warning(fmt::format("Script line {}: no window to take a screenshot of", step.line));
      else if (!onScreenshot(step.text)) Fail(step, "the screenshot '" + step.text + "' could not be written");
      return !failed_;
    case ScriptStep::Action::Quit:
      engine_.Quit();
      return true;
  }
  return true;
}

void ScriptPlayer::Fail(const ScriptStep& step, const std::string& message) {
  eng::Log::Error(fmt::format("Script line {}: {}", step.line, message));
  // Keeps Step from doing anything more in frames that still run after the quit request.
  failed_ = true;
  engine_.Quit();
}

} // namespace app
