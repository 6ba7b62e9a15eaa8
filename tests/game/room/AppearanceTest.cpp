// The main character's looks and the computer's screen: dress, hair loss
// and the screen's pictures with their movements.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/room/appearance/DressController.h"
#include "game/room/appearance/HairController.h"
#include "game/room/appearance/PcScreenController.h"
#include "game/room/objects/DressChanger.h"
#include "game/story/CommandTable.h"
#include "support/EngineTest.h"

namespace {

class AppearanceTest : public testing_support::EngineTest {
protected:
  AppearanceTest() {
    character = Make("Streamer");
    figure = character->AddComponent<eng::CharacterFigure>();
  }
  // Each call makes a material of its own, so no two outfit parts share a colour by accident.
  static eng::AssetRef<eng::Material> Colour(eng::Color c) {
    auto m = std::make_shared<eng::Material>();
    m->baseColor = c;
    return eng::AssetRef<eng::Material>(m);
  }
  eng::SceneObject* character = nullptr;
  eng::CharacterFigure* figure = nullptr;
};

TEST_F(AppearanceTest, AnOutfitColoursTheFigureAndAChangerChangesItOncePerEntry) {
  auto clothes = std::make_shared<game::ClotheData>();
  // The materials go to shirt, trousers and shoes in that order, and the first flag gives long
  // sleeves. With two materials there is none for the shoes.
  clothes->clotheDefs.push_back({"hoodie", {true, false, false}, {Colour({1, 0, 0, 1}), Colour({0, 0, 1, 1})}});
  clothes->clotheDefs.push_back(
      {"suit", {}, {Colour({0, 0, 0, 1}), Colour({0.1f, 0.1f, 0.1f, 1}), Colour({0, 0, 0, 1})}});
  auto* dress = Make("Dress", character)->AddComponent<game::DressController>();
  dress->clotheData = eng::AssetRef<game::ClotheData>(clothes);
  // Kept from before the change, because the hoodie must leave whatever colour the figure came
  // with.
  const eng::Color shoes = figure->shoeColor;

  dress->ChangeDress("hoodie");
  EXPECT_EQ(figure->shirtColor, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(figure->pantsColor, eng::Color(0, 0, 1, 1));
  EXPECT_EQ(figure->shoeColor, shoes); // an outfit of two materials leaves the shoes
  EXPECT_TRUE(figure->longSleeves);
  dress->ChangeDress("pyjamas"); // no such outfit: nothing changes
  EXPECT_EQ(dress->CurrentDress(), "hoodie");

  // Entering puts on the suit and marks the controller as inside. The direct change to the hoodie
  // does not clear that mark, so the second enter is ignored; only the exit lets the third one
  // work.
  dress->OnDressChangerEnter("suit");
  dress->ChangeDress("hoodie");
  dress->OnDressChangerEnter("suit"); // still inside: no second change
  EXPECT_EQ(dress->CurrentDress(), "hoodie");
  dress->OnDressChangerExit();
  dress->OnDressChangerEnter("suit");
  EXPECT_EQ(dress->CurrentDress(), "suit");
}

TEST_F(AppearanceTest, WalkingIntoADressChangerPutsOnItsOutfitOncePerEntry) {
  auto clothes = std::make_shared<game::ClotheData>();
  clothes->clotheDefs.push_back({"suit", {true, false, false}, {Colour({0, 0, 0, 1})}});
  eng::SceneObject* dressObject = Make("Dress", character);
  auto* sensor = dressObject->AddComponent<eng::Collider>();
  // The dress object carries the trigger and the wardrobe the kinematic body, so the two can
  // overlap without pushing each other and the outfit change comes from the physics contact alone.
  sensor->isTrigger = true;
  auto* dress = dressObject->AddComponent<game::DressController>();
  dress->clotheData = eng::AssetRef<game::ClotheData>(clothes);
  eng::SceneObject* prop = Make("Wardrobe");
  // Four units away is out of reach of the trigger; 0.3 units, used below, overlaps it. Moving the
  // prop back and forth gives one enter and one exit each time.
  prop->transform().localPosition = {4, 0, 0};
  prop->AddComponent<eng::Rigidbody>()->isKinematic = true;
  prop->AddComponent<eng::Collider>();
  prop->AddComponent<game::DressChanger>()->SetKey("suit");
  // A few frames are stepped after every move so that physics can notice the new position before
  // the flag is read.
  RunFrames(3);
  EXPECT_FALSE(dress->isInDressChanger);
  prop->transform().localPosition = {0.3f, 0, 0};
  RunFrames(3);
  EXPECT_EQ(dress->CurrentDress(), "suit");
  EXPECT_TRUE(dress->isInDressChanger);
  // White serves as a marker: if staying inside put the suit on again, the shirt would turn black
  // within the next frames. Only leaving and coming back may do that.
  figure->shirtColor = {1, 1, 1, 1}; // changed by other means while inside
  RunFrames(3);
  EXPECT_EQ(figure->shirtColor, eng::Color(1, 1, 1, 1));
  prop->transform().localPosition = {4, 0, 0};
  RunFrames(3);
  EXPECT_FALSE(dress->isInDressChanger);
  prop->transform().localPosition = {0.3f, 0, 0};
  RunFrames(3);
  EXPECT_EQ(figure->shirtColor, eng::Color(0, 0, 0, 1));
}

TEST_F(AppearanceTest, LosingHairTakesTheClipAtOnceThenBlendsOverItsTimeThenHidesTheHair) {
  eng::SceneObject* hairObject = Make("Hair", character);
  auto* hair = hairObject->AddComponent<game::HairController>();
  hair->clasp = Make("Clasp", hairObject);
  const eng::Color full = figure->hairColor;
  // The first number is the blend time and the second the delay, so the blend runs from 1 s to 3 s
  // after the call. The clasp is hidden without waiting for the delay.
  hair->LossHair(2, 1);
  EXPECT_FALSE(hair->clasp->activeSelf());
  RunFor(0.95);
  EXPECT_EQ(hair->hairShape, 0);
  RunFor(1.05); // halfway through the blend
  // The range is wide because only the progress matters here, not the curve: at 2 s the shape must
  // have left 0 and not yet be near 100.
  EXPECT_GT(hair->hairShape, 10);
  EXPECT_LT(hair->hairShape, 90);
  EXPECT_NE(figure->hairColor, full);
  RunFor(1.05);
  EXPECT_EQ(hair->hairShape, 100);
  EXPECT_EQ(figure->hairStyle, eng::HairStyle::Bald);
  // The hair colour ends on the skin colour in all four channels, alpha included, within a small
  // tolerance because it was blended there.
  for (int channel = 0; channel < 4; ++channel)
    EXPECT_NEAR(figure->hairColor[channel], figure->skinColor[channel], 1e-5);
  EXPECT_FALSE(hairObject->activeSelf());
}

TEST_F(AppearanceTest, TheLossHairCommandWaitsTheDelayAndTheTime) {
  auto* hair = Make("Hair", character)->AddComponent<game::HairController>();
  const game::CommandDef* command = game::CommandTable::Get().Find("LossHair");
  ASSERT_NE(command, nullptr);
  // The two arguments add up to 1.75 s, so the task must still be open at 1.7 s and finished at
  // 1.8 s.
  auto task = command->invoke({{}, "story", "event", "LossHair"}, {game::ParamValue(1.5f), game::ParamValue(0.25f)});
  RunFor(1.7);
  EXPECT_FALSE(task.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(task.IsCompleted());
  // The hair is gone; a second loss shows nothing new but still waits and ends.
  ASSERT_FALSE(hair->object().activeSelf());
  // The hair object is inactive by now, so this also covers a task that must not hang on it: 0.5 s
  // and no delay end before 0.6 s.
  auto again = command->invoke({{}, "story", "event", "LossHair"}, {game::ParamValue(0.5f), game::ParamValue(0.0f)});
  RunFor(0.6);
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_FALSE(log.Contains("failed"));
}

class PcScreenTest : public testing_support::EngineTest {
protected:
  PcScreenTest() {
    eng::SceneObject* computer = Make("Computer");
    // The computer is built inactive so that the controller has its mesh and picture list before
    // activation starts it.
    computer->SetActive(false);
    screen = computer->AddComponent<eng::MeshRenderer>();
    auto material = std::make_shared<eng::Material>();
    material->mainTexture = "room/screens/code.png";
    screen->SetSharedMaterial(eng::AssetRef<eng::Material>(material));
    auto data = std::make_shared<game::PcScreenTextureData>();
    // One picture for each movement: Matrix scrolls on, Idle drifts there and back, None stands
    // still.
    data->screenTextures = {{"rain", "rain.png", game::ScreenTweenTypes::Matrix},
                            {"drift", "drift.png", game::ScreenTweenTypes::Idle},
                            {"still", "still.png", game::ScreenTweenTypes::None}};
    pc = computer->AddComponent<game::PcScreenController>();
    pc->screenMesh = screen;
    pc->screenTextureData = eng::AssetRef<game::PcScreenTextureData>(data);
    computer->SetActive(true);
  }
  glm::vec2 Offset() { return screen->material().GetTextureOffset("_MainTex"); }
  eng::MeshRenderer* screen = nullptr;
  game::PcScreenController* pc = nullptr;
};

TEST_F(PcScreenTest, APictureComesAfterItsDelayAndAnUnknownIdChangesNothing) {
  pc->SetScreenTexture("rain", 0.5f);
  // The delay is 0.5 s: the old picture must still show at 0.4 s and the new one at 0.6 s.
  RunFor(0.4);
  EXPECT_EQ(screen->activeMaterial()->mainTexture, "room/screens/code.png");
  RunFor(0.2);
  EXPECT_EQ(screen->material().mainTexture, "rain.png");
  pc->SetScreenTexture("nothing", 0);
  RunFrames(2);
  EXPECT_EQ(screen->material().mainTexture, "rain.png");
  // A failed lookup must leave the remembered id alone as well as the picture, so that the two
  // keep matching.
  EXPECT_EQ(pc->CurrentTextureID(), "rain");
}

TEST_F(PcScreenTest, MatrixScrollsOnAndAStillPictureStopsItWhereItStarted) {
  pc->SetScreenTexture("rain", 0);
  RunFor(5); // 0.3 units a second, on past one whole loop
  // Five seconds at 0.3 make 1.5, so the offset keeps growing and is not wrapped back to 0.5.
  EXPECT_NEAR(Offset().y, 1.5f, 0.05f);
  pc->SetScreenTexture("still", 0);
  RunFrames(2);
  // The offset has to return to 0 and not just stop at 1.5, or the still picture would be shown
  // shifted.
  EXPECT_NEAR(Offset().y, 0, 1e-4);
  RunFor(1);
  EXPECT_NEAR(Offset().y, 0, 1e-4);
  // The position alone could hide a tween that is still registered, so its id is checked too.
  EXPECT_FALSE(eng::Tweens::IsTweening(game::PcScreenController::kTweenId));
}

TEST_F(PcScreenTest, IdleDriftsDownAndBack) {
  pc->SetScreenTexture("drift", 0);
  RunFor(0.5); // the whole way at 0.1 a second
  EXPECT_NEAR(Offset().y, -0.05f, 0.005f);
  // The second half second leads back: 0 to -0.05 and to 0 again makes one cycle of a second.
  RunFor(0.5);
  EXPECT_NEAR(Offset().y, 0, 0.005f);
}

} // namespace
