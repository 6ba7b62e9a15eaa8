#pragma once
// The idle pulse shared by the go-live and speed-up buttons: the button
// shrinks to 0.85 in 1 s and springs back in 0.3 s, then a border ring
// swells from 0.7 to 1.3 while it flashes in and fades out. Repeats
// without end under the given id; killing that id stops button and ring.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace eng {
class Transform;
class Image;
} // namespace eng

namespace game::button_pulse {

// The ring's rest state: scale 0.7, transparent.
void ResetRing(eng::Image& ring);
eng::Sequence Play(eng::Transform& button, eng::Image* ring, const eng::TweenId& id);

} // namespace game::button_pulse
