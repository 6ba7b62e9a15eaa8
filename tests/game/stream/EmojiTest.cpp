// Floating emojis, halos and the gift notice: pooled views, their reset on
// reuse, the alternating drift and the show-count rule.
#include "StreamFixture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stream/EmojiHandler.h"
#include "game/stream/EmojiSpawner.h"
#include "game/stream/GiftSpawner.h"
#include "game/stream/HaloEffectHandler.h"
#include "game/stream/HaloEffectSpawner.h"

namespace stream_tests {
namespace {

// Emojis are created as children of the spawner's object and go back to the shared object pool
// after their flight, so the tests follow them through the child list and the pool's count.
class EmojiTest : public StreamFixture {
protected:
  EmojiTest() {
    eng::SceneObject* o = canvasObject->CreateChild("Emojis");
    o->AddComponent<eng::RectTransform>();
    spawner = o->AddComponent<game::EmojiSpawner>();
    spawner->emojiData = {"stream/Emojis.json", engine.assets().Load<game::EmojiData>("stream/Emojis.json")};
    spawner->Init();
  }
  // Relies on the newest spawn being the last child. Gives null when nothing has been spawned.
  game::EmojiHandler* Last() {
    const auto& children = spawner->object().children();
    return children.empty() ? nullptr : children.back()->GetComponent<game::EmojiHandler>();
  }
  game::EmojiSpawner* spawner = nullptr;
};

// The flag picks the table as well: false draws a happiness emoji, true one for watcher pleasure.
// Both use 0.5, so the sprite alone shows which table was read.
TEST_F(EmojiTest, SuccessiveEmojisDriftToOppositeSides) {
  spawner->Spawn(false, 0.5f);
  game::EmojiHandler* first = Last();
  spawner->Spawn(true, 0.5f);
  game::EmojiHandler* second = Last();
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(first->content->sprite, "emoji/smile.png");
  EXPECT_EQ(second->content->sprite, "emoji/angry.png");
  RunFor(1.1);
  // Only the sign of the drift is fixed. Its size varies, hence ranges of 20 to 100 on either
  // side.
  const float x1 = first->transform().localPosition.x, x2 = second->transform().localPosition.x;
  EXPECT_GE(x1, 20);
  EXPECT_LT(x1, 100);
  EXPECT_LE(x2, -20);
  EXPECT_GT(x2, -100);
  EXPECT_GT(first->transform().localPosition.y, 200);
  // Each spawn flips the direction, so after two of them it is back at 1.
  EXPECT_EQ(spawner->XDirection(), 1);
}

TEST_F(EmojiTest, AFinishedFlightReturnsItsViewAndReuseStartsFresh) {
  spawner->Spawn(false, 0.5f);
  game::EmojiHandler* emoji = Last();
  RunFor(1.0);
  // Halfway through the flight the fade has begun. That makes the full alpha after the return a
  // real reset and not a value that was never touched.
  EXPECT_LT(emoji->content->alpha(), 1);
  RunFor(1.0);
  EXPECT_FALSE(emoji->object().activeSelf());
  EXPECT_EQ(eng::ObjectPool::Get().PooledCount(), 1u);
  // The alpha is already restored while the view lies in the pool, before anyone takes it out
  // again.
  EXPECT_FLOAT_EQ(emoji->content->alpha(), 1);

  spawner->Spawn(false, 0.5f);
  EXPECT_EQ(Last(), emoji);
  EXPECT_TRUE(emoji->object().activeSelf());
  EXPECT_FLOAT_EQ(emoji->content->alpha(), 1);
  // No frame has run since the spawn, so scale and position show the reset itself and not the
  // first step of the new flight.
  EXPECT_EQ(emoji->transform().localScale, glm::vec3(0));
  EXPECT_EQ(emoji->transform().localPosition, glm::vec3(0));
}

TEST_F(EmojiTest, AReturnRunsTheDespawnCallbackOnce) {
  spawner->Spawn(false, 0.5f);
  game::EmojiHandler* emoji = Last();
  int calls = 0;
  // Set on a view that is in flight. The return at the end of that flight runs it and clears it.
  emoji->OnDespawnEvent = [&] { ++calls; };
  RunFor(2.0);
  spawner->Spawn(false, 0.5f);
  // The view is now on its second flight. A callback left over from the first would raise the
  // count to 2 here.
  emoji->Despawn();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(emoji->OnDespawnEvent);
}

TEST_F(EmojiTest, NoPleasureMeansHappinessEmojisOnly) {
  StreamData().SetWatcherPleasure(0);
  // Twenty draws with no time passing, so no view returns to the pool and each one is still a
  // child to be checked. With pleasure at 0 the chance of a pleasure emoji is 0.
  for (int i = 0; i < 20; ++i) spawner->FireEvents();
  for (const auto& child : spawner->object().children())
    EXPECT_EQ(child->GetComponent<game::EmojiHandler>()->content->sprite, "emoji/smile.png");
}

TEST_F(EmojiTest, AnUncoveredValueShowsNothingAndWarns) {
  spawner->emojiData = {"stream/EmojiGaps.json", engine.assets().Load<game::EmojiData>("stream/EmojiGaps.json")};
  spawner->Spawn(false, 0.5f);
  spawner->Spawn(true, 0.5f);
  // The missing emoji is noticed before a view is created, so no empty view is left under the
  // spawner.
  EXPECT_TRUE(spawner->object().children().empty());
  EXPECT_TRUE(log.Contains("no emoji for happiness"));
  EXPECT_TRUE(log.Contains("no emoji for watcher pleasure"));
}

class HaloTest : public StreamFixture {
protected:
  HaloTest() {
    eng::SceneObject* o = canvasObject->CreateChild("Halos");
    o->AddComponent<eng::RectTransform>();
    spawner = o->AddComponent<game::HaloEffectSpawner>();
    // The spawner gets a path together with the loaded template. Views are made from the template
    // at each tap.
    spawner->effectHandler = {"stream/Halo.json", engine.assets().LoadTemplate("stream/Halo.json")};
  }
  game::HaloEffectSpawner* spawner = nullptr;
};

TEST_F(HaloTest, EachTapGetsARingThatSwellsFadesAndComesBackFresh) {
  game::HaloEffectHandler* first = spawner->SpawnHalo({100, 200});
  RunFor(0.2);
  // The first ring is still swelling at 0.2 s, so the pool has nothing to hand out and a second
  // view is needed.
  game::HaloEffectHandler* second = spawner->SpawnHalo({-50, 0});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->haloImage->rectTransform()->anchoredPosition(), glm::vec2(100, 200));
  EXPECT_GT(first->transform().localScale.x, 0);
  // The second ring is now 0.6 s old and the first 0.8 s. Both have finished, which gives two
  // pooled views.
  RunFor(0.6);
  EXPECT_FALSE(second->object().activeSelf());
  EXPECT_EQ(second->transform().localScale, glm::vec3(0));
  EXPECT_FLOAT_EQ(second->haloImage->alpha(), 1);
  EXPECT_EQ(eng::ObjectPool::Get().PooledCount(), 2u);
}

TEST_F(HaloTest, AMissingTemplateWarns) {
  spawner->effectHandler = {};
  EXPECT_EQ(spawner->SpawnHalo({0, 0}), nullptr);
  EXPECT_TRUE(log.Contains("no view template with a HaloEffectHandler"));
}

class GiftTest : public StreamFixture {
protected:
  GiftTest() {
    eng::SceneObject* o = canvasObject->CreateChild("Gift");
    rect = o->AddComponent<eng::RectTransform>();
    // The resting place of the notice. The x of 40 is what the slide has to end at.
    rect->SetAnchoredPosition({40, 300});
    group = o->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    gift = o->AddComponent<game::GiftSpawner>();
    gift->giftData = {"stream/Gifts.json", engine.assets().Load<game::GiftData>("stream/Gifts.json")};
    auto child = [&](const char* name) {
      eng::SceneObject* c = o->CreateChild(name);
      c->AddComponent<eng::RectTransform>();
      return c;
    };
    gift->userImage = child("User")->AddComponent<eng::Image>();
    gift->userName = child("Name")->AddComponent<eng::Text>();
    gift->giftIcon = child("Icon")->AddComponent<eng::Image>();
    gift->infoText = child("Info")->AddComponent<eng::Text>();
  }
  // Spawns once; true when the notice was animated.
  bool SpawnShown() {
    // Alpha and text are cleared first, so what is read afterwards comes from this spawn and not
    // from an earlier notice.
    group->alpha = 0;
    gift->infoText->SetText("");
    gift->Spawn(false, 0);
    EXPECT_EQ(gift->infoText->text(), "sent a rose"); // filled every time
    EXPECT_FALSE(gift->userName->text().empty());
    // Alpha jumps to 1 within Spawn when the notice is animated, so no frames are needed to tell
    // the two cases apart.
    return group->alpha == 1;
  }
  eng::RectTransform* rect = nullptr;
  eng::CanvasGroup* group = nullptr;
  game::GiftSpawner* gift = nullptr;
};

// One entry in shown for each spawn in turn: true where the notice is expected to be animated.
struct ShowCount {
  int maxShowCount;
  std::vector<bool> shown;
};
class GiftShowCountTest : public GiftTest, public ::testing::WithParamInterface<ShowCount> {};

TEST_P(GiftShowCountTest, AuthoredCountCapsTheNoticesOfAStream) {
  // Has to be set before Init, which starts the count of a stream from it.
  gift->maxShowCount = GetParam().maxShowCount;
  gift->Init();
  std::vector<bool> shown;
  for (std::size_t i = 0; i < GetParam().shown.size(); ++i) shown.push_back(SpawnShown());
  EXPECT_EQ(shown, GetParam().shown);
  gift->Init(); // a new stream has the whole count again
  EXPECT_TRUE(SpawnShown());
}

// Zero and negative counts set no cap in these runs. A count of 2 shows the first two notices and
// then fills the fields without animating.
INSTANTIATE_TEST_SUITE_P(Counts, GiftShowCountTest,
                         ::testing::Values(ShowCount{0, {true, true, true, true}}, ShowCount{-1, {true, true, true}},
                                           ShowCount{2, {true, true, false, false}}, ShowCount{1, {true, false}}));

TEST_F(GiftTest, TheNoticeSlidesInThenFadesOut) {
  gift->Init();
  gift->Spawn(false, 0);
  // Spawn moves the notice 500 to the left at once, from 40 to -460, before the slide brings it
  // back.
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40 - 500);
  RunFor(1.05);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // About 4.5 s after the spawn the notice has been held and has faded out again.
  RunFor(3.5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

} // namespace
} // namespace stream_tests
