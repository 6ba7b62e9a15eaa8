#pragma once
// Easing curves of tweens and sequences.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1 (the exponential and
// elastic curves are snapped at the ends), so a tween always starts at its
// start value and lands on its end value. Back and Elastic overshoot in
// between, Bounce stays inside 0..1. The shapes are the classic Penner curves
// (taken from tweeny). A tween's default is OutQuad; a sequence's is Linear.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace eng {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = 31;
inline constexpr Ease kDefaultEase = Ease::OutQuad;        // tweens
inline constexpr Ease kDefaultSequenceEase = Ease::Linear; // sequences

// The curve at t (progress in 0..1; values outside are clamped).
float EaseValue(Ease ease, float t);
// The curve's name as content spells it ("OutQuad"); "Linear" for unknown values.
const char* EaseName(Ease ease);

} // namespace eng

ENG_ENUM_NAMES(eng::Ease, {{eng::Ease::Linear, "Linear"},          {eng::Ease::InSine, "InSine"},
                           {eng::Ease::OutSine, "OutSine"},        {eng::Ease::InOutSine, "InOutSine"},
                           {eng::Ease::InQuad, "InQuad"},          {eng::Ease::OutQuad, "OutQuad"},
                           {eng::Ease::InOutQuad, "InOutQuad"},    {eng::Ease::InCubic, "InCubic"},
                           {eng::Ease::OutCubic, "OutCubic"},      {eng::Ease::InOutCubic, "InOutCubic"},
                           {eng::Ease::InQuart, "InQuart"},        {eng::Ease::OutQuart, "OutQuart"},
                           {eng::Ease::InOutQuart, "InOutQuart"},  {eng::Ease::InQuint, "InQuint"},
                           {eng::Ease::OutQuint, "OutQuint"},      {eng::Ease::InOutQuint, "InOutQuint"},
                           {eng::Ease::InExpo, "InExpo"},          {eng::Ease::OutExpo, "OutExpo"},
                           {eng::Ease::InOutExpo, "InOutExpo"},    {eng::Ease::InCirc, "InCirc"},
                           {eng::Ease::OutCirc, "OutCirc"},        {eng::Ease::InOutCirc, "InOutCirc"},
                           {eng::Ease::InBack, "InBack"},          {eng::Ease::OutBack, "OutBack"},
                           {eng::Ease::InOutBack, "InOutBack"},    {eng::Ease::InElastic, "InElastic"},
                           {eng::Ease::OutElastic, "OutElastic"},  {eng::Ease::InOutElastic, "InOutElastic"},
                           {eng::Ease::InBounce, "InBounce"},      {eng::Ease::OutBounce, "OutBounce"},
                           {eng::Ease::InOutBounce, "InOutBounce"}});
