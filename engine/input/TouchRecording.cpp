/*
 * Turns a touch recording into JSON text and back. ToJson trusts its events and writes them as
 * they stand, while FromJson checks each value before it reads it and stops at the first bad one.
 * Both share one table of phase names, so whatever name is written can be read again.
 */
#include "engine/input/TouchRecording.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Indexed by the value of FingerPhase when writing and searched for that index when reading, so
// the order must match the enum.
constexpr std::array<const char*, 4> kPhaseNames = {"Down", "Move", "Up", "Cancel"};
}

std::string TouchRecording::ToJson() const {
  nlohmann::json events = nlohmann::json::array();
  for (const TouchEvent& e : this->events)
    events.push_back({e.frame, e.id, kPhaseNames[static_cast<std::size_t>(e.phase)], e.screen.x, e.screen.y});
  nlohmann::json root{{"screen", {screenSize.x, screenSize.y}}, {"events", std::move(events)}};
  return root.dump();
}

std::optional<TouchRecording> TouchRecording::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<TouchRecording> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, broken text gives a discarded value, which the next line turns into an
  // error.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  TouchRecording out;
  // A missing key gives null here, which then fails the array test.
  const auto& screen = root.value("screen", nlohmann::json());
  if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number() || !screen[1].is_number() ||
      screen[0].get<float>() < 1 || screen[1].get<float>() < 1)
    return fail("\"screen\" must be [width, height] in pixels");
  out.screenSize = {screen[0].get<float>(), screen[1].get<float>()};
  const auto& events = root.value("events", nlohmann::json());
  if (!events.is_array()) return fail("\"events\" must be a list");
  int last = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    const std::string where = "event " + std::to_string(i) + ": ";
    if (!e.is_array() || e.size() != 5 || !e[0].is_number_integer() || !e[1].is_number_integer() || !e[2].is_string() ||
        !e[3].is_number() || !e[4].is_number())
      return fail(where + "must be [frame, id, phase, x, y]");
    const auto name = e[2].get<std::string>();
    const auto phase = std::find(kPhaseNames.begin(), kPhaseNames.end(), name);
    if (phase == kPhaseNames.end()) return fail(where + "unknown phase '" + name + "'");
    const int frame = e[0].get<int>();
    // Starting from 0, this also refuses a negative first frame; equal frames pass, so several
    // events may share one.
    if (frame < last) return fail(where + "frames must not go back");
    last = frame;
    out.events.push_back({frame,
                          e[1].get<int>(),
                          static_cast<FingerPhase>(phase - kPhaseNames.begin()),
                          {e[3].get<float>(), e[4].get<float>()}});
  }
  return out;
}

} // namespace eng
