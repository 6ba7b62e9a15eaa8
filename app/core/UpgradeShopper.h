#pragma once
// The autoplay bot's trip to the room-upgrade screens, through the same
// buttons a player taps. At home, when something is affordable (the badge
// shows), it presses the upgrade button once; in the overview it opens the
// slot whose cheapest object it can pay for; in the close-up it buys that
// object for coins (logging "bought 'ID' for N coins"), then goes back to
// the overview and home. One trip per visit home, so a refused purchase
// never keeps it there.
#include <string>

namespace app {

class UpgradeShopper {
public:
  // One step of the trip; false when there is nothing to do here.
  bool Step();
  // A story is about to start: the next visit home may shop again.
  void NewVisit() { tripTaken_ = false; }
  int Bought() const { return bought_; }

private:
  bool AtHome();
  bool InOverview();
  bool InCloseUp();

  bool tripTaken_ = false;
  bool boughtThisTrip_ = false;
  int bought_ = 0;
};

} // namespace app
