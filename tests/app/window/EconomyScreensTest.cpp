// The economy's screens in the window build, as a player sees them: the top
// bar on the home screen, a slot before and after a purchase, and the room
// overview with its floating slot buttons. Each shot starts the shipped
// game from a save made for it and renders through the windowed runner.
#include <gtest/gtest.h>

#include "../../engine/render/gl/GlLeakSuppressions.h"
#include "GameShots.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/ui/BaseButton.h"

namespace {

using game_shots::HomeSave;
using game_shots::HomeShown;
using game_shots::Play;
using game_shots::Shot;
using gl_test::Picture;
using gl_test::Rgba;

game::UpgradeableObjectController* Slot(const char* id) {
  auto* upgrades = game::Pelno::FindService<game::UpgradeController>();
  return upgrades ? upgrades->GetController(id) : nullptr;
}

// The screen boxes (pixels, top-left origin) of the drawn texts equal to `text`.
std::vector<std::array<int, 4>> TextBoxes(const Shot& shot, const std::string& text) {
  std::vector<std::array<int, 4>> out;
  for (const auto& canvas : shot.canvases) {
    for (const auto& item : canvas.items) {
      if (item.kind != eng::UiDrawItem::Kind::Text || item.text != text || item.color.a <= 0.5f) continue;
      if (canvas.worldSpace) {
        out.push_back({0, 0, 0, 0}); // placed in the room; its pixels are the room's
        continue;
      }
      const float scale = static_cast<float>(shot.picture.width) / canvas.referenceSize.x;
      out.push_back({static_cast<int>(item.rect.min.x * scale), static_cast<int>(item.rect.min.y * scale),
                     static_cast<int>(item.rect.max.x * scale), static_cast<int>(item.rect.max.y * scale)});
    }
  }
  return out;
}

TEST(EconomyScreensTest, TheTopBarShowsTheStreamersNameTitleAndFollowers) {
  const Shot shot = Play(HomeSave(50), 180);
  for (const char* text : {"Nova", "Night Owl", "1.23k"}) {
    const auto boxes = TextBoxes(shot, text);
    ASSERT_EQ(boxes.size(), 1u) << text;
    const auto& b = boxes.front();
    EXPECT_LT(b[1], shot.picture.height / 4) << text << " sits in the top bar";
    EXPECT_GT(shot.picture.Count(b[0], b[1], b[2], b[3], [](Rgba c) { return c.luminance() > 170; }), 20) << text;
  }
}

TEST(EconomyScreensTest, ABoughtDeskLooksDifferentInTheRoom) {
  const Shot before = Play(HomeSave(2000), 150);
  bool bought = false;
  const Shot after = Play(HomeSave(2000), 150, [&] {
    auto* desks = Slot("desks");
    if (!bought && desks && HomeShown()) bought = desks->PurchaseObjectById("desk_gaming");
  });
  ASSERT_TRUE(bought);
  // The desk stands in the middle of the room, left of the chair.
  int differing = 0;
  for (int y = 420; y < 600; ++y)
    for (int x = 60; x < 480; ++x) {
      const Rgba a = before.picture.At(x, y), b = after.picture.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++differing;
    }
  EXPECT_GT(differing, 420 * 180 / 8) << "a black gaming desk in place of the white one";
}

TEST(EconomyScreensTest, TheOverviewShowsTheFloatingSlotButtons) {
  bool pressed = false;
  const Shot shot = Play(HomeSave(2000), 420, [&] {
    auto* menus = game::Pelno::FindService<game::MenuService>();
    auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
    if (pressed || !HomeShown() || !home) return;
    if (auto* button = dynamic_cast<game::BaseButton*>(home->upgradeButton.Get())) {
      button->Tap();
      pressed = true;
    }
  });
  ASSERT_TRUE(pressed);
  int floating = 0;
  for (const char* label : {"DESK", "CHAIR", "PC", "LIGHT", "PLANT", "RUG"}) floating += TextBoxes(shot, label).size();
  EXPECT_EQ(floating, 3); // the three cheapest slots to upgrade
  // Their buttons float in the room: purple discs over it.
  EXPECT_GT(
      shot.picture.Count(0, 200, 540, 800, [](Rgba c) { return c.b > 200 && c.r > 90 && c.r < 150 && c.g < 120; }),
      300);
}

} // namespace
