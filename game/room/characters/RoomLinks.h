#pragma once
// What characters ask of the rest of the room: the props, interactables and
// particles bound to animation keys and the cameras that follow the
// streamer. One place, so the character code reads the same whichever
// service answers; a room without the service (a test room, a mini-game
// level) leaves the request without effect.
#include <string>

namespace eng {
class CharacterFigure;
class SceneObject;
class Transform;
class VirtualCamera;
} // namespace eng

namespace game::roomlinks {

// Every object handler shows (or removes) the props bound to `key`.
void AddObjectsByKey(const std::string& key);
void RemoveObjectsByKey(const std::string& key);
// Seconds callers wait after adding or removing `key`; -1 with no handler.
float ObjectTweenDuration(const std::string& key);
// The interactable whose reference ids hold `id` starts its interaction;
// false (nothing done) when none does.
bool Interact(const std::string& id);
bool HasInteractable(const std::string& id);
// The reveal particle under `parent`, shaped by the figure.
void PlayRevealParticle(eng::Transform& parent, const eng::CharacterFigure* shape);

void SetFollowerCameraTargets(eng::Transform* follow, eng::Transform* lookAt);
void ActivateFollowerCamera();
// Makes a point's virtual camera live (targets cleared); none keeps the current one.
void ActivatePointCamera(eng::VirtualCamera* virtualCamera);
// The live camera looks at `target` with no follow target.
void AimCurrentCamera(eng::Transform* target);

// The object takers in `character`'s children pick up or let go of props.
void TakeObjects(eng::SceneObject& character, int setPos);
void ReleaseObjects(eng::SceneObject& character);
// The dress controller in `character`'s children changes the dress.
void ChangeDress(eng::SceneObject& character, const std::string& id);

} // namespace game::roomlinks
