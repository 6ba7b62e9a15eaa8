#pragma once
// The preset vibration patterns phones offer: impacts by weight and the
// notification patterns. Content names them ("hapticType": "SoftImpact").
#include "engine/core/EnumNames.h"

namespace eng {

enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

} // namespace eng

ENG_ENUM_NAMES(eng::HapticType,
               {{eng::HapticType::Selection, "Selection"},
                {eng::HapticType::Success, "Success"},
                {eng::HapticType::Warning, "Warning"},
                {eng::HapticType::Failure, "Failure"},
                {eng::HapticType::LightImpact, "LightImpact"},
                {eng::HapticType::MediumImpact, "MediumImpact"},
                {eng::HapticType::HeavyImpact, "HeavyImpact"},
                {eng::HapticType::RigidImpact, "RigidImpact"},
                {eng::HapticType::SoftImpact, "SoftImpact"}});
