#pragma once
// The room's upgrade mode: every slot controller below it, and the two
// camera moves, into and out of the room overview (game state RoomUpgrade)
// and into and out of one slot's close-up (ObjectUpgrade).
//
// Each move is one routine that covers the screen with the transition
// pop-up, raises its Started event, moves the cameras, waits for the brain
// to finish blending, raises its Ended event and uncovers the screen.
// Nothing stops a move under way. ActiveUpgradeableObjectController is the
// slot in close-up from the first step of its entry to the last of its exit.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"

namespace game {

class UpgradeableObjectController;
class UpgradeableObjectHandler;
class UpgradeService;
class WorldUpgradePanel;

class UpgradeController : public BaseService<UpgradeController> {
public:
  ENG_TYPE(UpgradeController)

  eng::Ref<WorldUpgradePanel> worldUpgradePanel; ///< The overview's slot buttons.
  eng::Ref<eng::SceneObject> batchRoot;

  eng::Event<> OnEnterRoomUpgradeStarted, OnEnterRoomUpgradeEnded, OnExitRoomUpgradeStarted, OnExitRoomUpgradeEnded;
  eng::Event<UpgradeableObjectController*> OnEnterObjectUpgradeStarted, OnEnterObjectUpgradeEnded,
      OnExitObjectUpgradeStarted, OnExitObjectUpgradeEnded;

  const std::vector<UpgradeableObjectController*>& UpgradeableObjectControllers() const { return controllers_; }
  UpgradeableObjectController* ActiveUpgradeableObjectController() const;
  // A camera move is under way (its Ended event is still to come).
  bool IsMoving() const { return moves_ > 0; }

  eng::RoutineHandle EnterRoomUpgrade();
  eng::RoutineHandle ExitRoomUpgrade();
  eng::RoutineHandle StartObjectUpgrade(UpgradeableObjectController* controller);
  eng::RoutineHandle FinishObjectUpgrade(UpgradeableObjectController* controller);
  eng::Routine CREnterRoomUpgrade();
  eng::Routine CRExitRoomUpgrade();
  eng::Routine CRStartObjectUpgrade(UpgradeableObjectController* controller);
  eng::Routine CRFinishObjectUpgrade(UpgradeableObjectController* controller);

  // The active object of the first slot whose data id is `id`, or null.
  UpgradeableObjectHandler* GetUpgradeableObjectControllersByID(const std::string& id) const;
  // The slot whose data id is `id`, or null.
  UpgradeableObjectController* GetController(const std::string& id) const;
  void CombineAndSetStatic() {} // every mesh is drawn on its own; nothing to combine

  void Initialize() override;

private:
  static void ShowTransition();
  static void HideTransition();
  static eng::Routine CRWaitForCameras();
  void BeginMove();
  void EndMove();

  std::vector<UpgradeableObjectController*> controllers_;
  eng::Ref<eng::Component> active_; // the slot in close-up
  eng::Ref<UpgradeService> upgradeService;
  int moves_ = 0;
};

} // namespace game
