/*
 * Drops gifts and bombs at random, moves a basket with the finger, and settles each drop as it
 * passes the basket's rim or reaches the floor. Tick works in a fixed order: basket, speed, new
 * drop, then the fall of every drop, so catches are judged against this frame's basket. The drops
 * live in drops_, which Begin and StepCompleted empty along with their scene objects. Basket and
 * drops are compared by local position, so their parents must share one frame of reference.
 */
#include "game/minigames/giftcatch/CatchGiftsStep.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/render/model/MeshRenderer.h"

namespace game {
namespace {
// Gifts take one of these at random; bombs keep their template's look, so the two stay distinct.
const eng::Color kWrappings[] = {{0.91f, 0.29f, 0.3f, 1},
                                 {0.29f, 0.55f, 0.94f, 1},
                                 {0.28f, 0.78f, 0.45f, 1},
                                 {0.72f, 0.42f, 0.95f, 1},
                                 {1, 0.75f, 0.25f, 1}};
} // namespace

ENG_REFLECT(CatchGiftsStep, MiniGameStep) {
  f("goal", &CatchGiftsStep::goal)("hearts", &CatchGiftsStep::hearts)("spawnEvery", &CatchGiftsStep::spawnEvery)(
      "fallSpeed", &CatchGiftsStep::fallSpeed)("speedUp", &CatchGiftsStep::speedUp)(
      "bombChance", &CatchGiftsStep::bombChance)("halfWidth", &CatchGiftsStep::halfWidth)(
      "dropHeight", &CatchGiftsStep::dropHeight)("catchHeight", &CatchGiftsStep::catchHeight)(
      "basketHalfWidth", &CatchGiftsStep::basketHalfWidth)("basket", &CatchGiftsStep::basket)(
      "dropParent", &CatchGiftsStep::dropParent)("giftTemplate", &CatchGiftsStep::giftTemplate)(
      "bombTemplate", &CatchGiftsStep::bombTemplate);
}

float CatchGiftsStep::basketX() const { return basket ? basket->transform().localPosition.x : 0; }

void CatchGiftsStep::Begin() {
  gesture_ = PlayGesture();
  // Leftover drops go before the counters are reset, so none of them can score in the new attempt.
  ClearDrops();
  caught_ = 0;
  heartsLeft_ = hearts;
  speed_ = fallSpeed;
  // A short wait before the first drop; later gaps come from Tick.
  nextDrop_ = 0.6f;
  if (basket) basket->transform().localPosition.x = 0;
  Show();
}

void CatchGiftsStep::Show() { SetProgress(fmt::format("Gifts {} / {}   Hearts {}", caught_, goal, heartsLeft_)); }

void CatchGiftsStep::ClearDrops() {
  for (Drop& d : drops_)
    if (d.object) eng::Destroy(d.object.Get());
  drops_.clear();
}

void CatchGiftsStep::Spawn() {
  const bool bomb = eng::Random::Value() < bombChance;
  const eng::TemplateRef& made = bomb ? bombTemplate : giftTemplate;
  // Without a template this drop is skipped, and Tick still sets the next wait.
  if (!made) return;
  eng::SceneObject* drop = eng::Instantiate(*made, dropParent ? dropParent.Get() : &object());
  drop->transform().localPosition = {eng::Random::Range(-halfWidth, halfWidth), dropHeight, 0};
  drop->transform().SetLocalEulerAngles({0, eng::Random::Range(0.0f, 90.0f), eng::Random::Range(-20.0f, 20.0f)});
  if (auto* look = drop->GetComponent<eng::MeshRenderer>(); look && !bomb)
    look->material().baseColor = kWrappings[eng::Random::Range(0, static_cast<int>(std::size(kWrappings)))];
  drops_.push_back({eng::Ref<eng::SceneObject>(drop), bomb});
}

void CatchGiftsStep::Tick(float dt) {
  gesture_.Update(Input());
  if (gesture_.began()) HideTutorial();
  // The basket follows the finger's sideways travel on the play plane.
  if (basket && gesture_.pressed() && !gesture_.began()) {
    const auto now = ScreenToPlane(gesture_.screenPosition(), {0, catchHeight, 0}, {0, 0, 1});
    const auto before =
        ScreenToPlane(gesture_.screenPosition() - gesture_.screenDelta(), {0, catchHeight, 0}, {0, 0, 1});
    if (now && before) {
      float& x = basket->transform().localPosition.x;
      // A finger going from 0.5 to 0.7 on the plane takes a basket at 1.0 to 1.2. The limits reach
      // 0.2 past the widest drop on both sides.
      x = std::clamp(x + now->x - before->x, -halfWidth - 0.2f, halfWidth + 0.2f);
    }
  }
  speed_ += speedUp * dt;
  if ((nextDrop_ -= dt) <= 0) {
    Spawn();
    // The wait shrinks as the fall gets faster, so the height between drops stays about the same.
    // With spawnEvery 1, fallSpeed 3 and speed 6, it is 0.35 to 0.6 s.
    nextDrop_ = spawnEvery * eng::Random::Range(0.7f, 1.2f) * fallSpeed / speed_;
  }
  // The index moves on only past a drop that stays; after an erase the next drop has taken the
  // same place.
  for (std::size_t i = 0; i < drops_.size();) {
    eng::SceneObject* drop = drops_[i].object.Get();
    if (!drop) {
      drops_.erase(drops_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    glm::vec3& p = drop->transform().localPosition;
    const float before = p.y;
    p.y -= speed_ * dt;
    // Compares the heights before and after the move, so a fast drop cannot skip the rim. With the
    // rim at 1, going from 1.05 to 0.98 counts. A drop gets this one chance: sliding under it
    // later does not catch it.
    const bool crossesRim = before > catchHeight && p.y <= catchHeight;
    const bool inBasket = crossesRim && std::abs(p.x - basketX()) <= basketHalfWidth;
    const bool onFloor = p.y <= 0;
    if (!inBasket && !onFloor) {
      ++i;
      continue;
    }
    // Copied out because the entry is erased before the result is settled.
    const bool bomb = drops_[i].bomb;
    eng::Destroy(drop);
    drops_.erase(drops_.begin() + static_cast<std::ptrdiff_t>(i));
    // A bomb that reaches the floor fits neither branch and costs nothing.
    if (inBasket && !bomb) {
      ++caught_;
      Show();
      // Leaves Tick at once, as StepCompleted empties the list this loop walks. The loss below
      // does the same.
      if (caught_ >= goal) return Win();
      Good("Caught!");
    } else if (inBasket || !bomb) { // a caught bomb, or a gift lost on the floor
      --heartsLeft_;
      Show();
      if (heartsLeft_ <= 0) return Lose(bomb ? "Spam bomb!" : "Too many gifts lost!");
      Bad(bomb ? "Spam bomb!" : "Missed one!");
    }
  }
}

// Drops still in the air go with the step, so none hang under the result.
void CatchGiftsStep::StepCompleted(bool isFail) {
  MiniGameStep::StepCompleted(isFail);
  ClearDrops();
}

float CatchGiftsStep::Aim(bool win) const {
  // The lowest drop decides: stand under a gift, beside a bomb.
  const Drop* lowest = nullptr;
  for (const Drop& d : drops_)
    if (d.object && (!lowest || d.object->transform().localPosition.y < lowest->object->transform().localPosition.y))
      lowest = &d;
  if (!lowest) return basketX();
  const float x = lowest->object->transform().localPosition.x;
  // True for a winner over a gift or a loser over a bomb; the other two pairings step aside.
  const bool takeIt = win != lowest->bomb;
  if (takeIt) return x;
  // Steps aside towards the middle, clear of the rim: with basketHalfWidth 0.5, a drop at 1.2
  // sends the basket to 0.1.
  return x + (x > 0 ? -1.0f : 1.0f) * (basketHalfWidth + 0.6f);
}

// A winner slides the basket under gifts and away from bombs; a loser does
// the opposite. Short slides, so the aim is taken again often.
void CatchGiftsStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  const float target = Aim(win);
  // The press starts on the basket itself, so the finger's travel to the target equals the travel
  // the basket needs.
  const glm::vec3 rim{basketX(), catchHeight, 0};
  const glm::vec2 from = WorldToScreen(rim);
  const glm::vec2 to = WorldToScreen({std::clamp(target, -halfWidth, halfWidth), catchHeight, 0});
  fingers.Press(from).MoveTo(to, 6).Release();
}

} // namespace game
