#pragma once
// A marker for a third rewarded look; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class DialogAnswerButtonRewardedTypeThree : public eng::Component {
public:
  ENG_TYPE(DialogAnswerButtonRewardedTypeThree)
};

} // namespace game
