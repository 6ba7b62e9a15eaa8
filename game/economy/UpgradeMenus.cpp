// The two menus of upgrade mode and the object menu's offers.
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Loader.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/economy/ObjectUpgradeMenu.h"
#include "game/economy/RoomUpgradeMenu.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectUIHandlerBase.h"
#include "game/publisher/PelnoFramework.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/MenuService.h"

namespace game {

ENG_REFLECT(RoomUpgradeMenu, BaseMenu) {
  f("contentTransform", &RoomUpgradeMenu::contentTransform)("backButton", &RoomUpgradeMenu::backButton);
}
ENG_REFLECT(ObjectUpgradeMenu, BaseMenu) {
  f("contentTransform", &ObjectUpgradeMenu::contentTransform)("backButton", &ObjectUpgradeMenu::backButton)(
      "buttonsParentTransform", &ObjectUpgradeMenu::buttonsParentTransform)(
      "currencyUIHandlerTemplate", &ObjectUpgradeMenu::currencyUIHandlerTemplate)(
      "rewardedUIHandlerTemplate", &ObjectUpgradeMenu::rewardedUIHandlerTemplate);
}
ENG_REFLECT(UpgradeableObjectUIHandlerBase, eng::Component) {
  f("previewButton", &UpgradeableObjectUIHandlerBase::previewButton)(
      "previewImage", &UpgradeableObjectUIHandlerBase::previewImage)("previewStroke",
                                                                     &UpgradeableObjectUIHandlerBase::previewStroke)(
      "upgradeButton", &UpgradeableObjectUIHandlerBase::upgradeButton)("priceText",
                                                                       &UpgradeableObjectUIHandlerBase::priceText);
}
ENG_REFLECT(UpgradeableObjectCurrencyUIHandler, UpgradeableObjectUIHandlerBase) {}
ENG_REFLECT(UpgradeableObjectRewardedUIHandler, UpgradeableObjectUIHandlerBase) {}

namespace {
constexpr float kFade = 0.2f;          // seconds of the contents' fades and slides
constexpr float kButtonsHidden = -500; // anchored Y of the offers off screen
// The offers' resting height, 700 above the hidden one; the OutBack ease carries them slightly
// past it before they settle.
constexpr float kButtonsShown = 200;

void SetGameState(GameState state) {
  if (auto* game = Pelno::FindService<GameService>()) game->SetCurrentGameState(state);
}

void WarningHaptic() {
  if (auto* haptics = eng::Engine::Current().FindModule<eng::Haptics>()) haptics->Play(eng::HapticType::Warning);
}

// Listens to the upgrade controller's arrivals in the overview while a menu shows.
template <class F> void ListenToArrivals(std::vector<eng::ScopedConnection>& out, F show) {
  // Without a controller nothing is subscribed. The menu still shows its content, because
  // CamerasStill is then true.
  auto* controller = Pelno::FindService<UpgradeController>();
  if (!controller) return;
  // The overview is reached in two ways, from normal play and back from a close-up, and the menu
  // has to react to both.
  out.emplace_back(controller->OnEnterRoomUpgradeEnded.Subscribe([show] { show(); }));
  out.emplace_back(controller->OnExitObjectUpgradeEnded.Subscribe([show](auto*) { show(); }));
}

bool CamerasStill() {
  auto* controller = Pelno::FindService<UpgradeController>();
  // A missing controller counts as still; otherwise the menus would stay invisible, waiting for an
  // event that cannot come.
  return !controller || !controller->IsMoving();
}
} // namespace

// ---- the overview's menu ------------------------------------------------------

void RoomUpgradeMenu::OnEnable() {
  BaseMenu::OnEnable();
  if (backButton) backConnection_ = backButton->OnPointerClickEvent().Subscribe([this] { OnBackButtonPressed(); });
}

void RoomUpgradeMenu::OnDisable() {
  BaseMenu::OnDisable();
  backConnection_.Disconnect();
}

void RoomUpgradeMenu::AppearStarted() {
  BaseMenu::AppearStarted();
  // The content starts invisible and is revealed by whichever applies: the arrival event if a move
  // is under way, or the check below if the cameras already rest.
  if (contentTransform) contentTransform->alpha = 0;
  ListenToArrivals(moveConnections_, [this] { ShowContent(); });
  if (CamerasStill()) ShowContent();
}

void RoomUpgradeMenu::DisappearStarted() {
  BaseMenu::DisappearStarted();
  // ListenToArrivals appends two connections per appearance, so without this a third appearance
  // would leave six, and each arrival would restart the fade several times.
  moveConnections_.clear();
}

void RoomUpgradeMenu::ShowContent() {
  if (!contentTransform) return;
  const std::string tag = std::to_string(InstanceId()) + "_content";
  // A fade still running under this tag is stopped first, so that two never drive the same alpha.
  eng::Tweens::Kill(tag);
  eng::Tweens::Fade(*contentTransform, 1, kFade).SetId(tag).SetUpdate(true);
}

void RoomUpgradeMenu::OnBackButtonPressed() {
  // The state changes at once, while the camera move back to the character goes on for some time
  // after.
  SetGameState(GameState::Ready);
  if (auto* controller = Pelno::FindService<UpgradeController>()) controller->ExitRoomUpgrade();
}

// ---- the close-up's menu --------------------------------------------------------

void ObjectUpgradeMenu::Init(UpgradeableObjectController* controller) {
  // Has to run before the menu appears, since AppearStarted builds the offers from this data. A
  // null controller leaves the data null, and the menu then has no offers.
  upgradeableObjectController = controller;
  upgradeableObjectData = controller ? controller->GetUpgradeableObjectData() : nullptr;
}

UpgradeableObjectController* ObjectUpgradeMenu::Controller() const {
  return static_cast<UpgradeableObjectController*>(upgradeableObjectController.Get());
}

std::vector<UpgradeableObjectUIHandlerBase*> ObjectUpgradeMenu::Offers() const {
  std::vector<UpgradeableObjectUIHandlerBase*> live;
  // References to offers destroyed in the meantime read as null and are skipped, so callers need
  // no check of their own.
  for (const auto& offer : offers_)
    if (offer) live.push_back(offer.Get());
  return live;
}

// The fade and the slide share this tag, so a single Kill stops both. The instance id keeps it
// apart from other menus' tweens.
std::string ObjectUpgradeMenu::ContentTag() const { return std::to_string(InstanceId()) + "_content"; }

void ObjectUpgradeMenu::OnEnable() {
  BaseMenu::OnEnable();
  if (backButton) backConnection_ = backButton->OnPointerClickEvent().Subscribe([this] { OnBackButtonPressed(); });
}

void ObjectUpgradeMenu::OnDisable() {
  BaseMenu::OnDisable();
  backConnection_.Disconnect();
  // The callbacks last for one showing; whoever opens the menu again has to set them again.
  OnAppearStarted = OnAppearCompleted = OnDisappearStarted = OnDisappearCompleted = nullptr;
}

void ObjectUpgradeMenu::AppearStarted() {
  BaseMenu::AppearStarted();
  // Builds the offers transparent and below the screen, so nothing shows until ShowOffers runs,
  // either on arrival at the slot or at once when no move is under way.
  UpdateUI();
  if (auto* controller = Pelno::FindService<UpgradeController>())
    enterConnection_ = controller->OnEnterObjectUpgradeEnded.Subscribe([this](auto*) { ShowOffers(); });
  if (CamerasStill()) ShowOffers();
}

void ObjectUpgradeMenu::DisappearStarted() {
  BaseMenu::DisappearStarted();
  enterConnection_.Disconnect();
}

void ObjectUpgradeMenu::ShowOffers() {
  ShowContent();
  ListenToOffers(false);
  ListenToOffers(true);
}

void ObjectUpgradeMenu::ListenToOffers(bool listen) {
  // Clearing first, also when about to listen, leaves one connection per live offer however often
  // this is called. With two, one purchase would run OnUpgradeComplete twice.
  offerConnections_.clear();
  if (!listen) return;
  for (auto* offer : Offers())
    offerConnections_.emplace_back(offer->OnUpgradeComplete.Subscribe([this] { OnUpgradeComplete(); }));
}

void ObjectUpgradeMenu::UpdateUI() {
  // Either record may be null, with no slot data or nothing left to offer; CreateButton then makes
  // no button.
  const UpgradeableObject* paid =
      upgradeableObjectData ? upgradeableObjectData->GetObjectForCurrencyUpgrade() : nullptr;
  const UpgradeableObject* free =
      upgradeableObjectData ? upgradeableObjectData->GetObjectForRewardedUpgrade() : nullptr;
  ResetUI();
  // With one upgrade left only the free offer is made. Otherwise the paid object gets a button
  // whose kind depends on the balance: at a price of 500, a player holding 500 gets the currency
  // button, one holding 300 the rewarded one, so both offers can be rewarded.
  if (upgradeableObjectData && !upgradeableObjectData->HasOnlyOneUpgradeLeft())
    CreateButton(paid, CanAfford() ? currencyUIHandlerTemplate : rewardedUIHandlerTemplate);
  CreateButton(free, rewardedUIHandlerTemplate);
}

bool ObjectUpgradeMenu::CanAfford() const {
  const UpgradeableObject* paid =
      upgradeableObjectData ? upgradeableObjectData->GetObjectForCurrencyUpgrade() : nullptr;
  return paid && paid->CanAfford();
}

UpgradeableObjectUIHandlerBase* ObjectUpgradeMenu::CreateButton(const UpgradeableObject* record,
                                                                const eng::TemplateRef& original) {
  if (!record || !original || !buttonsParentTransform) return nullptr;
  eng::SceneObject* copy = eng::Instantiate(*original, &buttonsParentTransform->object());
  // The template decides which kind of offer this is. The base type finds either, and the derived
  // class supplies what a press of the upgrade button does.
  auto* offer = copy ? copy->GetComponent<UpgradeableObjectUIHandlerBase>() : nullptr;
  if (!offer) return nullptr;
  // Gives the copy its slot and record and fills in its picture and price before the menu lists
  // it.
  offer->Init(Controller(), record);
  offers_.emplace_back(offer);
  return offer;
}

void ObjectUpgradeMenu::ResetUI() {
  offerConnections_.clear();
  for (const auto& offer : offers_)
    if (offer) eng::Destroy(&offer->object());
  // Emptied straight away, so that Offers and ListenToOffers see only the buttons created after
  // this.
  offers_.clear();
  if (buttonsParentTransform)
    buttonsParentTransform->SetAnchoredPosition({buttonsParentTransform->anchoredPosition().x, kButtonsHidden});
  if (contentTransform) contentTransform->alpha = 0;
}

void ObjectUpgradeMenu::ShowContent() {
  const std::string tag = ContentTag();
  // Also stops a HideContent in progress, which uses the same tag and would pull the other way.
  eng::Tweens::Kill(tag);
  if (contentTransform) eng::Tweens::Fade(*contentTransform, 1, kFade).SetId(tag).SetUpdate(true);
  // The slide waits for the fade: alpha reaches 1 at 0.2 seconds and the offers arrive at 0.4.
  if (buttonsParentTransform)
    eng::Tweens::AnchorPosY(*buttonsParentTransform, kButtonsShown, kFade)
        .SetDelay(kFade)
        .SetEase(eng::Ease::OutBack)
        .SetId(tag)
        .SetUpdate(true);
}

void ObjectUpgradeMenu::HideContent() {
  const std::string tag = ContentTag();
  // Stops a ShowContent that has just begun, as happens when the last upgrade is bought.
  eng::Tweens::Kill(tag);
  if (contentTransform) eng::Tweens::Fade(*contentTransform, 0, kFade).SetId(tag).SetUpdate(true);
  if (buttonsParentTransform)
    eng::Tweens::AnchorPosY(*buttonsParentTransform, kButtonsHidden, kFade)
        .SetDelay(kFade)
        .SetEase(eng::Ease::OutBack)
        .SetId(tag)
        .SetUpdate(true);
}

void ObjectUpgradeMenu::OnUpgradeComplete() {
  // The purchase changes both the balance and the objects left, so the offers are built anew. The
  // new buttons are unknown to the old connections and have to be listened to after UpdateUI, and
  // ShowContent is needed because the rebuild hides everything.
  ListenToOffers(false);
  UpdateUI();
  ListenToOffers(true);
  ShowContent();
  // Nothing is left to sell: the content goes away again and the menu closes itself shortly after.
  if (upgradeableObjectData && upgradeableObjectData->IsMaxedOut()) {
    HideContent();
    StartRoutine(CROnMaxOut());
  }
}

eng::Routine ObjectUpgradeMenu::CROnMaxOut() {
  // Hiding takes 0.4 seconds in all, so the slot is seen without offers for about 0.6 before the
  // camera leaves.
  co_await eng::WaitSeconds(1);
  // Leaves by the same path as a press of the back button, so state and camera end up the same.
  OnBackButtonPressed();
}

void ObjectUpgradeMenu::ResetPreviewStates() {
  // Unlights every offer, the pressed one included; the caller lights its own afterwards.
  for (auto* offer : Offers()) offer->SetPreviewState(false);
}

void ObjectUpgradeMenu::OnBackButtonPressed() {
  SetGameState(GameState::RoomUpgrade);
  // A slot that has been destroyed arrives as null, and the move back to the overview still runs.
  if (auto* controller = Pelno::FindService<UpgradeController>()) controller->FinishObjectUpgrade(Controller());
}

// ---- an offer -----------------------------------------------------------------------

UpgradeableObjectController* UpgradeableObjectUIHandlerBase::Controller() const {
  return static_cast<UpgradeableObjectController*>(upgradeableObjectController.Get());
}

std::string UpgradeableObjectUIHandlerBase::AnimationTag() const {
  return std::to_string(InstanceId()) + "_buttonanimation";
}

void UpgradeableObjectUIHandlerBase::Init(UpgradeableObjectController* controller, const UpgradeableObject* record) {
  upgradeableObjectController = controller;
  upgradeableObject = record;
  // Lets Init run again on the same offer without a press being handled twice.
  connections_.clear();
  if (previewButton)
    connections_.emplace_back(previewButton->OnPointerClickEvent().Subscribe([this] { OnPreviewButtonPressed(); }));
  if (upgradeButton)
    connections_.emplace_back(upgradeButton->OnPointerClickEvent().Subscribe([this] { OnUpgradeButtonPressed(); }));
  UpdateUI();
  // A finger on either button animates the whole offer, and either button may be absent from the
  // template.
  for (DefaultButton* button : {previewButton.Get(), upgradeButton.Get()}) {
    if (!button) continue;
    connections_.emplace_back(button->OnPointerDownEvent().Subscribe([this] { OnFingerDown(); }));
    connections_.emplace_back(button->OnPointerUpEvent().Subscribe([this] { OnFingerUp(); }));
  }
}

void UpgradeableObjectUIHandlerBase::OnDestroy() { connections_.clear(); }

void UpgradeableObjectUIHandlerBase::UpdateUI() {
  if (!upgradeableObject) return;
  if (previewImage) previewImage->SetSprite(upgradeableObject->previewSprite);
  if (priceText) priceText->SetText(eng::fmtnum::Plain(upgradeableObject->price));
  // A new offer starts unlit, whatever the template's stroke looked like.
  SetPreviewState(false);
}

void UpgradeableObjectUIHandlerBase::SetPreviewState(bool active) {
  if (!previewStroke) return;
  eng::Tweens::KillTarget(previewStroke.Get());
  // A punch cut short could leave the stroke off its normal size, so the scale is reset before the
  // next one starts.
  previewStroke->transform().localScale = glm::vec3(1);
  eng::Tweens::Fade(*previewStroke, active ? 1.0f : 0.0f, 0.2f).SetUpdate(true);
  if (active) eng::Tweens::PunchScale(previewStroke->transform(), glm::vec3(0.1f), 0.2f, 10, 1).SetUpdate(true);
}

void UpgradeableObjectUIHandlerBase::OnPreviewButtonPressed() {
  // Must come before the line below, since it unlights this offer as well.
  if (auto* menu = MenuService::Get<ObjectUpgradeMenu>()) menu->ResetPreviewStates();
  SetPreviewState(true);
  if (auto* slot = Controller(); slot && upgradeableObject) slot->PreviewObjectByID(upgradeableObject->objectID);
}

void UpgradeableObjectUIHandlerBase::OnFingerDown() {
  const std::string tag = AnimationTag();
  // Press and release share one tag. On a quick tap the release stops the shrink part way, say at
  // 0.95, and grows back from there instead of fighting it.
  eng::Tweens::Kill(tag);
  eng::Tweens::Scale(transform(), 0.9f, 0.1f).SetEase(eng::Ease::InOutSine).SetId(tag).SetUpdate(true);
}

void UpgradeableObjectUIHandlerBase::OnFingerUp() {
  const std::string tag = AnimationTag();
  eng::Tweens::Kill(tag);
  eng::Tweens::Scale(transform(), 1, 0.1f).SetEase(eng::Ease::OutBack).SetId(tag).SetUpdate(true);
}

void UpgradeableObjectCurrencyUIHandler::OnUpgradeButtonPressed() {
  UpgradeableObjectController* slot = Controller();
  // The balance is checked again at the press, as it may have changed since the button was made.
  // The purchase is tried last, and a refusal there ends in the same warning, with no completion
  // event and the menu left as it was.
  if (!upgradeableObject || !slot || !upgradeableObject->CanAfford() ||
      !slot->PurchaseObjectById(upgradeableObject->objectID)) {
    WarningHaptic(); // nothing is spent
    return;
  }
  OnUpgradeComplete.Raise();
}

void UpgradeableObjectRewardedUIHandler::UpdateUI() {
  // The base writes the price into the same text, so it has to run before the replacement below.
  UpgradeableObjectUIHandlerBase::UpdateUI();
  if (priceText) priceText->SetText("Free");
}

void UpgradeableObjectRewardedUIHandler::OnUpgradeButtonPressed() {
  if (!upgradeableObject) return;
  // An object with id "sofa" gives "upgrade_sofa_rewarded".
  const std::string placement = fmt::format("upgrade_{0}_rewarded", upgradeableObject->objectID);
  // The video's result comes later, when this offer may have been destroyed by a rebuild of the
  // menu. The callback therefore holds references that can turn null and its own copy of the id,
  // not this or the record.
  eng::Ref<UpgradeableObjectRewardedUIHandler> self(this);
  eng::Ref<eng::Component> slot = upgradeableObjectController;
  const std::string objectID = upgradeableObject->objectID;
  // The grant comes before the completion event, because the menu answers that event by reading
  // the slot's data again and must find the object unlocked. A video not watched to the end
  // changes nothing.
  PelnoFramework::ShowRewardedVideo(placement, [self, slot, objectID](bool watched) {
    if (!watched) return;
    // The video was watched: the object is the player's even if this offer is gone.
    if (auto* controller = static_cast<UpgradeableObjectController*>(slot.Get())) controller->GrantObjectById(objectID);
    if (self) self->OnUpgradeComplete.Raise();
  });
}

} // namespace game
