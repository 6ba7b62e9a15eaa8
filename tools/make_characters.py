#!/usr/bin/env python3
"""Writes the room's characters: their clips (keyframed poses), their animator
controllers and their templates, as content JSON.

  content/anim/person/*.json, content/anim/pet/*.json   clips
  content/anim/controllers/{Streamer,Person,Pet}.json   controllers
  content/characters/*.json                            templates and tints

Pose channels are those of engine/anim/PoseChannels.h, in degrees (face
values -1..1, eyeOpen 0..1.5, hipHeight a fraction). A clip keys only what it
moves, so upper-body gestures play over a sitting or a standing body.
Run from the repository root: python3 tools/make_characters.py
"""
import json
import math
import os

ANIM = os.path.join("content", "anim")
CHARACTERS = os.path.join("content", "characters")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def clip(length, keys, loop=False, events=()):
    """keys: [(time, {channel: value})]; events: [(time, function, text)]."""
    out = {"type": "AnimationClip", "length": length, "loop": loop,
           "keys": [{"time": round(t, 3), "pose": {k: round(v, 3) for k, v in pose.items()}} for t, pose in keys]}
    if events:
        out["events"] = [{"time": t, "function": f, "text": x} for t, f, x in events]
    return out


def pulses(length, period, channel, low, high, start=0.0, extra=None):
    """A channel going low-high-low every `period` seconds."""
    keys, t = [], start
    while t < length - 1e-6:
        keys.append((t, {channel: low, **(extra or {})}))
        keys.append((min(t + period / 2, length), {channel: high}))
        t += period
    keys.append((length, {channel: low}))
    return merge(keys)


def merge(*lists):
    """Merges key lists: poses at the same time join."""
    by_time = {}
    for keys in lists:
        for t, pose in keys:
            by_time.setdefault(round(t, 3), {}).update(pose)
    return sorted(by_time.items())


def hold(length, pose):
    return [(0, pose), (length, pose)]


# ---- People ----------------------------------------------------------------------

BLINK = [(2.9, {"eyeOpen": 1}), (3.0, {"eyeOpen": 0.1}), (3.1, {"eyeOpen": 1})]


def person_clips():
    c = {}
    c["Stand"] = clip(4, [(0, {"torsoPitch": 0, "leftArmRoll": 6, "rightArmRoll": 6}),
                          (2, {"torsoPitch": 1.5, "leftArmRoll": 8, "rightArmRoll": 8})], loop=True)
    c["Sit"] = clip(4, [(0, {"hipHeight": 0.58, "leftLegPitch": 88, "rightLegPitch": 92, "leftKnee": 88,
                             "rightKnee": 92, "torsoPitch": 4}),
                        (2, {"torsoPitch": 6})], loop=True)
    c["StandIdle"] = clip(6, merge([(0, {"headYaw": 0, "headPitch": 0}), (1.8, {"headYaw": -12, "headPitch": -3}),
                                    (3.6, {"headYaw": 10, "headPitch": 2}), (5.2, {"headYaw": 0})], BLINK), loop=True)
    # At the desk: typing, a glance at the chat, a word to the camera.
    typing = []
    for i in range(9):
        t = i * 0.35
        typing.append((t, {"leftElbow": 62 + (6 if i % 2 else 0), "rightElbow": 62 + (0 if i % 2 else 6)}))
    c["SitIdle"] = clip(9, merge(
        [(0, {"leftArmPitch": 28, "rightArmPitch": 28, "leftArmRoll": 10, "rightArmRoll": 10, "headPitch": 6,
              "headYaw": 0, "smile": 0.2, "mouthOpen": 0})],
        typing,
        [(3.0, {"leftElbow": 62, "rightElbow": 62, "headYaw": 0, "headPitch": 6}),
         (3.5, {"headYaw": -24, "headPitch": 12, "brows": 0.3}), (4.6, {"headYaw": -24, "headPitch": 12}),
         (5.1, {"headYaw": 0, "headPitch": -2, "brows": 0, "rightArmPitch": 28, "rightElbow": 62}),
         (5.5, {"mouthOpen": 0.4, "smile": 0.7, "rightArmPitch": 40, "rightElbow": 80}), (5.8, {"mouthOpen": 0.1}),
         (6.1, {"mouthOpen": 0.45}), (6.4, {"mouthOpen": 0.05}), (6.7, {"mouthOpen": 0.35}),
         (7.1, {"mouthOpen": 0, "smile": 0.3, "rightArmPitch": 28, "rightElbow": 62}),
         (7.5, {"headPitch": 6}), (9, {"headYaw": 0, "headPitch": 6, "smile": 0.2})],
        BLINK, [(7.9, {"eyeOpen": 1}), (8.0, {"eyeOpen": 0.1}), (8.1, {"eyeOpen": 1})]), loop=True)
    stride = [(0.0, {"leftLegPitch": 26, "rightLegPitch": -22, "leftKnee": 6, "rightKnee": 26, "leftArmPitch": -18,
                     "rightArmPitch": 18, "bodyRise": 0, "leftElbow": 12, "rightElbow": 12, "hipHeight": 1}),
              (0.25, {"leftLegPitch": 0, "rightLegPitch": 6, "leftKnee": 12, "rightKnee": 40, "bodyRise": 0.012,
                      "leftArmPitch": 0, "rightArmPitch": 0}),
              (0.5, {"leftLegPitch": -22, "rightLegPitch": 26, "leftKnee": 26, "rightKnee": 6, "leftArmPitch": 18,
                     "rightArmPitch": -18, "bodyRise": 0}),
              (0.75, {"leftLegPitch": 6, "rightLegPitch": 0, "leftKnee": 40, "rightKnee": 12, "bodyRise": 0.012,
                      "leftArmPitch": 0, "rightArmPitch": 0})]
    c["Walk"] = clip(1, stride, loop=True)
    seated = {"hipHeight": 0.58, "leftLegPitch": 90, "rightLegPitch": 90, "leftKnee": 90, "rightKnee": 90}
    standing = {"hipHeight": 1, "leftLegPitch": 0, "rightLegPitch": 0, "leftKnee": 0, "rightKnee": 0}
    c["SitDown"] = clip(1.2, [(0, {**standing, "torsoPitch": 0}), (0.5, {"torsoPitch": 22, "hipHeight": 0.85,
                                                                         "leftLegPitch": 40, "rightLegPitch": 40,
                                                                         "leftKnee": 45, "rightKnee": 45}),
                              (1.2, {**seated, "torsoPitch": 4})])
    c["StandUp"] = clip(1.2, [(0, {**seated, "torsoPitch": 4}), (0.6, {"torsoPitch": 24, "hipHeight": 0.8,
                                                                       "leftLegPitch": 45, "rightLegPitch": 45,
                                                                       "leftKnee": 50, "rightKnee": 50}),
                              (1.2, {**standing, "torsoPitch": 0})])
    for name, sign in (("TurnRight", 1), ("TurnLeft", -1)):
        c[name] = clip(0.6, [(0, {"torsoYaw": 0, "leftLegPitch": 0, "rightLegPitch": 0, "headYaw": 0}),
                             (0.2, {"torsoYaw": 10 * sign, "headYaw": 14 * sign, "leftLegPitch": 16, "leftKnee": 24}),
                             (0.4, {"leftLegPitch": 0, "leftKnee": 0, "rightLegPitch": 16, "rightKnee": 24}),
                             (0.6, {"torsoYaw": 0, "headYaw": 0, "rightLegPitch": 0, "rightKnee": 0})])
    # The streamer's own: the phone, the pose for the camera, going live.
    c["CheckStream"] = clip(3, merge([(0, {"rightArmPitch": 58, "rightElbow": 112, "rightArmRoll": 12, "headPitch": 24,
                                           "smile": 0.2, "brows": 0})],
                                     pulses(3, 0.6, "rightElbow", 112, 118, start=0.3),
                                     [(1.6, {"smile": 0.7, "brows": 0.5}), (3, {"headPitch": 24, "smile": 0.3})]),
                            events=[(0.05, "SpawnObjectByID", "phone"), (2.95, "DestroyObjectByID", "phone")])
    c["PoseStream"] = clip(2.5, [(0, {"rightArmRoll": 6, "rightArmPitch": 0, "leftArmRoll": 6, "smile": 0.3}),
                                 (0.5, {"rightArmRoll": 95, "rightArmPitch": 40, "rightElbow": 60, "leftArmRoll": 120,
                                        "leftElbow": 115, "headRoll": 10, "smile": 1, "eyeOpen": 1.1}),
                                 (2.0, {"rightArmRoll": 95, "leftArmRoll": 120, "headRoll": 12, "smile": 1}),
                                 (2.5, {"rightArmRoll": 6, "rightArmPitch": 0, "rightElbow": 0, "leftArmRoll": 6,
                                        "leftElbow": 0, "headRoll": 0, "smile": 0.4, "eyeOpen": 1})])
    c["StartStream"] = clip(2, [(0, {"leftArmRoll": 6, "rightArmRoll": 6, "mouthOpen": 0, "smile": 0.4}),
                                (0.6, {"leftArmRoll": 150, "rightArmRoll": 150, "leftElbow": 20, "rightElbow": 20,
                                       "torsoPitch": -8, "mouthOpen": 0.6, "eyeOpen": 0.3}),
                                (1.3, {"leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0, "rightElbow": 0,
                                       "torsoPitch": 0, "mouthOpen": 0, "eyeOpen": 1}),
                                (1.7, {"rightArmPitch": 60, "rightElbow": 80, "smile": 1, "brows": 0.4}),
                                (2, {"rightArmPitch": 60, "rightElbow": 80, "smile": 1})])
    c.update(gestures())
    c["WaveMask"] = c["Wave"]
    c["PhoneMask"] = clip(3, merge([(0, {"rightArmRoll": 28, "rightArmPitch": 40, "rightElbow": 145, "headRoll": -10})],
                                   pulses(3, 0.5, "mouthOpen", 0.05, 0.45)), loop=False)
    c["EatMask"] = c["Eat"]
    return c


def gestures():
    g = {}
    g["Wave"] = clip(2, merge([(0, {"rightArmRoll": 6, "rightElbow": 0, "smile": 0.3}),
                               (0.3, {"rightArmRoll": 150, "smile": 1, "brows": 0.4, "headRoll": 8})],
                              pulses(1.5, 0.4, "rightElbow", 15, 50, start=0.3),
                              [(1.7, {"rightArmRoll": 150}), (2, {"rightArmRoll": 6, "rightElbow": 0, "headRoll": 0,
                                                                   "smile": 0.6, "brows": 0})]))
    dance = [(0, {"smile": 1, "mouthOpen": 0.3})]
    for i in range(8):
        t, side = i * 0.5, 1 if i % 2 else -1
        dance.append((t, {"torsoRoll": 12 * side, "headRoll": -10 * side, "leftArmRoll": 110 if side > 0 else 60,
                          "rightArmRoll": 60 if side > 0 else 110, "leftElbow": 80, "rightElbow": 80,
                          "bodyRise": 0}))
        dance.append((t + 0.25, {"bodyRise": 0.03}))
    dance.append((4, {"torsoRoll": 0, "headRoll": 0, "leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0,
                      "rightElbow": 0, "bodyRise": 0, "smile": 0.8, "mouthOpen": 0}))
    g["Dance"] = clip(4, merge(dance))
    g["Laugh"] = clip(2.2, merge([(0, {"leftArmPitch": 30, "leftElbow": 90, "smile": 1, "eyeOpen": 0.35})],
                                 pulses(2.2, 0.44, "torsoPitch", -6, 10), pulses(2.2, 0.22, "mouthOpen", 0.4, 0.9),
                                 [(2.2, {"leftArmPitch": 0, "leftElbow": 0, "eyeOpen": 1, "smile": 0.6})]))
    g["Shock"] = clip(1.8, [(0, {"torsoPitch": 0, "brows": 0, "mouthOpen": 0, "eyeOpen": 1}),
                            (0.25, {"leftArmPitch": 62, "rightArmPitch": 62, "leftArmRoll": 26, "rightArmRoll": 26,
                                    "leftElbow": 125, "rightElbow": 125, "torsoPitch": -12, "brows": 1,
                                    "mouthOpen": 1, "eyeOpen": 1.5, "smile": -0.2}),
                            (1.4, {"torsoPitch": -10, "mouthOpen": 0.9}),
                            (1.8, {"leftArmPitch": 0, "rightArmPitch": 0, "leftArmRoll": 6, "rightArmRoll": 6,
                                   "leftElbow": 0, "rightElbow": 0, "torsoPitch": 0, "brows": 0.3, "mouthOpen": 0.2,
                                   "eyeOpen": 1.1, "smile": 0})])
    eat = [(0, {"rightArmPitch": 30, "rightElbow": 60, "smile": 0.4})]
    for bite in (0.4, 1.4, 2.4):
        eat += [(bite, {"rightArmPitch": 78, "rightElbow": 132, "mouthOpen": 0.7}),
                (bite + 0.3, {"rightArmPitch": 40, "rightElbow": 90, "mouthOpen": 0}),
                (bite + 0.5, {"mouthOpen": 0.3}), (bite + 0.7, {"mouthOpen": 0})]
    eat.append((3.2, {"rightArmPitch": 0, "rightElbow": 0, "smile": 0.8}))
    g["Eat"] = clip(3.2, merge(eat))
    g["Phone"] = clip(3, merge([(0, {"rightArmRoll": 6, "rightElbow": 0}),
                                (0.3, {"rightArmRoll": 28, "rightArmPitch": 40, "rightElbow": 145, "headRoll": -10})],
                               pulses(2.6, 0.5, "mouthOpen", 0.05, 0.45, start=0.4),
                               [(2.7, {"rightArmRoll": 28, "rightElbow": 145}),
                                (3, {"rightArmRoll": 6, "rightArmPitch": 0, "rightElbow": 0, "headRoll": 0})]))
    g["Point"] = clip(1.8, [(0, {"rightArmPitch": 0, "rightElbow": 0}),
                            (0.3, {"rightArmPitch": 88, "rightElbow": 0, "brows": 0.5, "mouthOpen": 0.3}),
                            (1.4, {"rightArmPitch": 92, "mouthOpen": 0.1}),
                            (1.8, {"rightArmPitch": 0, "brows": 0, "mouthOpen": 0})])
    g["Facepalm"] = clip(2.2, [(0, {"rightArmPitch": 0, "rightElbow": 0, "headPitch": 0}),
                               (0.4, {"rightArmPitch": 74, "rightElbow": 140, "headPitch": 24, "brows": -1,
                                      "smile": -0.6, "eyeOpen": 0.2}),
                               (1.8, {"headPitch": 28}),
                               (2.2, {"rightArmPitch": 0, "rightElbow": 0, "headPitch": 0, "brows": -0.3,
                                      "smile": -0.2, "eyeOpen": 1})])
    g["Cheer"] = clip(2, [(0, {"leftArmRoll": 6, "rightArmRoll": 6, "bodyRise": 0}),
                          (0.3, {"leftArmRoll": 160, "rightArmRoll": 160, "leftElbow": 10, "rightElbow": 10,
                                 "smile": 1, "mouthOpen": 0.7, "brows": 0.6}),
                          (0.5, {"bodyRise": 0.05}), (0.7, {"bodyRise": 0}), (1.1, {"bodyRise": 0.05}),
                          (1.3, {"bodyRise": 0}),
                          (2, {"leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0, "rightElbow": 0,
                               "mouthOpen": 0.1, "smile": 0.8})])
    talk = [(0, {"leftArmPitch": 20, "rightArmPitch": 20, "leftElbow": 40, "rightElbow": 40, "smile": 0.3})]
    for i in range(6):
        t = 0.5 * i
        talk.append((t + 0.25, {"leftArmPitch": 40 if i % 2 else 25, "rightArmPitch": 25 if i % 2 else 40,
                                "leftElbow": 75, "rightElbow": 75, "headYaw": 6 if i % 2 else -6}))
    g["Talk"] = clip(3, merge(talk, pulses(3, 0.3, "mouthOpen", 0.05, 0.5),
                              [(3, {"leftArmPitch": 0, "rightArmPitch": 0, "leftElbow": 0, "rightElbow": 0,
                                    "headYaw": 0})]))
    g["Clap"] = clip(2, merge([(0, {"leftArmPitch": 64, "rightArmPitch": 64, "leftElbow": 58, "rightElbow": 58,
                                    "smile": 1})],
                              pulses(1.8, 0.3, "leftArmRoll", 20, -4), pulses(1.8, 0.3, "rightArmRoll", 20, -4),
                              [(2, {"leftArmPitch": 0, "rightArmPitch": 0, "leftElbow": 0, "rightElbow": 0,
                                    "leftArmRoll": 6, "rightArmRoll": 6})]))
    g["Think"] = clip(2.5, [(0, {"rightArmPitch": 0, "rightElbow": 0}),
                            (0.4, {"rightArmPitch": 52, "rightElbow": 140, "headRoll": 10, "brows": 0.6,
                                   "headYaw": -10, "smile": 0}),
                            (2.1, {"headRoll": 12, "headYaw": -14}),
                            (2.5, {"rightArmPitch": 0, "rightElbow": 0, "headRoll": 0, "headYaw": 0, "brows": 0})])
    g["Shrug"] = clip(1.6, [(0, {"leftArmRoll": 6, "rightArmRoll": 6}),
                            (0.4, {"leftArmRoll": 40, "rightArmRoll": 40, "leftElbow": 90, "rightElbow": 90,
                                   "headRoll": 12, "brows": 0.8, "smile": -0.3}),
                            (1.2, {"headRoll": 10}),
                            (1.6, {"leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0, "rightElbow": 0,
                                   "headRoll": 0, "brows": 0, "smile": 0})])
    g["Nod"] = clip(1.2, merge(pulses(1.2, 0.4, "headPitch", 0, 16), [(0, {"smile": 0.5})]))
    g["Sad"] = clip(2.5, [(0, {"headPitch": 0, "torsoPitch": 0}),
                          (0.5, {"headPitch": 26, "torsoPitch": 10, "brows": -1, "smile": -1, "eyeOpen": 0.6}),
                          (2.0, {"headPitch": 28}),
                          (2.5, {"headPitch": 0, "torsoPitch": 0, "brows": -0.4, "smile": -0.4, "eyeOpen": 1})])
    g["Angry"] = clip(2, merge([(0, {"leftArmRoll": 25, "rightArmRoll": 25, "leftElbow": 100, "rightElbow": 100,
                                     "torsoPitch": 8, "brows": -0.8, "smile": -0.8})],
                               pulses(2, 0.4, "mouthOpen", 0.1, 0.6),
                               [(2, {"leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0, "rightElbow": 0,
                                     "torsoPitch": 0, "brows": -0.2, "smile": -0.2})]))
    g["Scared"] = clip(2, merge([(0, {"leftArmPitch": 80, "rightArmPitch": 80, "leftElbow": 130, "rightElbow": 130,
                                      "torsoPitch": -10, "brows": -1, "mouthOpen": 0.6, "eyeOpen": 1.4})],
                                pulses(2, 0.12, "torsoRoll", -3, 3),
                                [(2, {"leftArmPitch": 0, "rightArmPitch": 0, "leftElbow": 0, "rightElbow": 0,
                                      "torsoPitch": 0, "brows": 0, "mouthOpen": 0, "eyeOpen": 1, "torsoRoll": 0})]))
    g["Hug"] = clip(2, [(0, {"leftArmPitch": 0, "rightArmPitch": 0}),
                        (0.4, {"leftArmPitch": 88, "rightArmPitch": 88, "leftArmRoll": 30, "rightArmRoll": 30,
                               "leftElbow": 62, "rightElbow": 62, "smile": 1, "eyeOpen": 0.4}),
                        (1.6, {"leftElbow": 70, "rightElbow": 70}),
                        (2, {"leftArmPitch": 0, "rightArmPitch": 0, "leftArmRoll": 6, "rightArmRoll": 6,
                             "leftElbow": 0, "rightElbow": 0, "smile": 0.7, "eyeOpen": 1})])
    g["Give"] = clip(1.6, [(0, {"leftArmPitch": 0, "rightArmPitch": 0}),
                           (0.5, {"leftArmPitch": 72, "rightArmPitch": 72, "leftElbow": 38, "rightElbow": 38,
                                  "torsoPitch": 8, "smile": 0.8}),
                           (1.1, {"leftArmPitch": 72, "rightArmPitch": 72}),
                           (1.6, {"leftArmPitch": 0, "rightArmPitch": 0, "leftElbow": 0, "rightElbow": 0,
                                  "torsoPitch": 0})])
    g["Bow"] = clip(1.6, [(0, {"torsoPitch": 0, "headPitch": 0}), (0.5, {"torsoPitch": 38, "headPitch": 12}),
                          (1.1, {"torsoPitch": 38}), (1.6, {"torsoPitch": 0, "headPitch": 0})])
    g["Stretch"] = clip(2, [(0, {"leftArmRoll": 6, "rightArmRoll": 6}),
                            (0.6, {"leftArmRoll": 150, "rightArmRoll": 150, "leftElbow": 25, "rightElbow": 25,
                                   "torsoPitch": -10, "mouthOpen": 0.7, "eyeOpen": 0.2}),
                            (1.4, {"leftArmRoll": 150, "rightArmRoll": 150, "mouthOpen": 0.5}),
                            (2, {"leftArmRoll": 6, "rightArmRoll": 6, "leftElbow": 0, "rightElbow": 0,
                                 "torsoPitch": 0, "mouthOpen": 0, "eyeOpen": 1})])
    g["Sleep"] = clip(3, [(0, {"headPitch": 30, "headRoll": 14, "eyeOpen": 0.05, "torsoPitch": 14, "mouthOpen": 0.15}),
                          (1.5, {"torsoPitch": 16, "mouthOpen": 0.3}), (3, {"torsoPitch": 14, "mouthOpen": 0.15})],
                      loop=True)
    g["Type"] = clip(3, merge([(0, {"leftArmPitch": 28, "rightArmPitch": 28, "headPitch": 8, "brows": 0.2})],
                              pulses(3, 0.25, "leftElbow", 60, 70), pulses(3, 0.25, "rightElbow", 70, 60)),
                     loop=True)
    g["Poke"] = clip(0.8, [(0, {"bodyRise": 0, "brows": 0}), (0.15, {"bodyRise": 0.04, "brows": 1, "eyeOpen": 1.4,
                                                                     "mouthOpen": 0.5, "torsoPitch": -6}),
                           (0.8, {"bodyRise": 0, "brows": 0.2, "eyeOpen": 1, "mouthOpen": 0, "torsoPitch": 0})])
    return g


# ---- Pets -------------------------------------------------------------------------

def pet_clips():
    c = {}
    c["Stand"] = clip(2, [(0, {"tail": -8}), (1, {"tail": 8})], loop=True)
    c["Sit"] = clip(2, [(0, {"hipHeight": 0.6, "torsoPitch": -28, "leftArmPitch": -28, "rightArmPitch": -28,
                             "leftLegPitch": 70, "rightLegPitch": 70, "leftKnee": 115, "rightKnee": 115,
                             "tail": -6, "headPitch": 20}),
                        (1, {"tail": 6})], loop=True)
    c["Idle"] = clip(3, merge([(0, {"headYaw": 0}), (1, {"headYaw": -14}), (2, {"headYaw": 12}), (3, {"headYaw": 0})],
                              pulses(3, 0.5, "mouthOpen", 0.1, 0.35)), loop=True)
    gait = [(0, {"leftArmPitch": 24, "rightArmPitch": -24, "leftLegPitch": -24, "rightLegPitch": 24,
                 "leftElbow": 0, "rightElbow": 30, "leftKnee": 20, "rightKnee": 0, "bodyRise": 0, "tail": -10}),
            (0.3, {"leftArmPitch": -24, "rightArmPitch": 24, "leftLegPitch": 24, "rightLegPitch": -24,
                   "leftElbow": 30, "rightElbow": 0, "leftKnee": 0, "rightKnee": 20, "bodyRise": 0.02, "tail": 10})]
    c["Walk"] = clip(0.6, gait, loop=True)
    sat = {"hipHeight": 0.6, "torsoPitch": -28, "leftArmPitch": -28, "rightArmPitch": -28, "leftLegPitch": 70,
           "rightLegPitch": 70, "leftKnee": 115, "rightKnee": 115}
    up = {k: (1 if k == "hipHeight" else 0) for k in sat}
    c["SitDown"] = clip(0.8, [(0, up), (0.8, sat)])
    c["StandUp"] = clip(0.8, [(0, sat), (0.8, up)])
    for name, sign in (("TurnRight", 1), ("TurnLeft", -1)):
        c[name] = clip(0.5, [(0, {"headYaw": 0, "torsoYaw": 0}), (0.25, {"headYaw": 20 * sign, "torsoYaw": 8 * sign,
                                                                         "leftArmPitch": 15}),
                             (0.5, {"headYaw": 0, "torsoYaw": 0, "leftArmPitch": 0})])
    c["Wag"] = clip(2, merge(pulses(2, 0.2, "tail", -35, 35), [(0, {"mouthOpen": 0.5, "eyeOpen": 0.8})],
                             pulses(2, 0.5, "bodyRise", 0, 0.03)))
    c["Bark"] = clip(1.5, merge(pulses(1.5, 0.3, "mouthOpen", 0, 1), pulses(1.5, 0.3, "headPitch", 0, -15),
                                [(0, {"tail": 20})]))
    c["Meow"] = clip(1.5, [(0, {"mouthOpen": 0, "headPitch": 0}), (0.4, {"mouthOpen": 0.8, "headPitch": -20,
                                                                         "eyeOpen": 0.6}),
                           (1.1, {"mouthOpen": 0.3}), (1.5, {"mouthOpen": 0, "headPitch": 0, "eyeOpen": 1})])
    c["Jump"] = clip(1.2, [(0, {"bodyRise": 0, "leftLegPitch": 0, "rightLegPitch": 0}),
                           (0.25, {"bodyRise": -0.05, "leftLegPitch": 20, "rightLegPitch": 20}),
                           (0.55, {"bodyRise": 0.35, "leftArmPitch": 40, "rightArmPitch": 40, "leftLegPitch": -30,
                                   "rightLegPitch": -30, "mouthOpen": 0.6}),
                           (0.9, {"bodyRise": 0, "leftArmPitch": 0, "rightArmPitch": 0, "leftLegPitch": 0,
                                  "rightLegPitch": 0}),
                           (1.2, {"mouthOpen": 0.2})])
    c["Beg"] = clip(2, [(0, {"torsoPitch": -28}), (0.4, {"torsoPitch": -55, "leftArmPitch": 40, "rightArmPitch": 40,
                                                          "leftElbow": 80, "rightElbow": 80, "eyeOpen": 1.3,
                                                          "mouthOpen": 0.3}),
                        (1.6, {"torsoPitch": -55}), (2, {"torsoPitch": -28, "leftArmPitch": -28, "rightArmPitch": -28,
                                                         "leftElbow": 0, "rightElbow": 0, "eyeOpen": 1})])
    c["Sleep"] = clip(3, [(0, {"hipHeight": 0.3, "torsoPitch": 0, "leftArmPitch": 70, "rightArmPitch": 70,
                               "leftLegPitch": -60, "rightLegPitch": -60, "eyeOpen": 0.05, "headPitch": 25,
                               "tail": 30, "mouthOpen": 0}),
                          (1.5, {"bodyRise": 0.01}), (3, {"bodyRise": 0})], loop=True)
    c["Eat"] = clip(2, merge(pulses(2, 0.4, "headPitch", 30, 42), pulses(2, 0.4, "mouthOpen", 0, 0.6)))
    c["Scratch"] = clip(1.5, merge([(0, {"headRoll": 20})], pulses(1.5, 0.15, "rightLegPitch", 40, 70),
                                   [(1.5, {"headRoll": 0, "rightLegPitch": 0})]))
    c["Stretch"] = clip(2, [(0, {"torsoPitch": 0}), (0.5, {"torsoPitch": 18, "leftArmPitch": 60, "rightArmPitch": 60,
                                                            "mouthOpen": 0.7, "eyeOpen": 0.3}),
                            (1.5, {"torsoPitch": 18}), (2, {"torsoPitch": 0, "leftArmPitch": 0, "rightArmPitch": 0,
                                                           "mouthOpen": 0, "eyeOpen": 1})])
    c["Poke"] = clip(0.6, [(0, {"bodyRise": 0}), (0.15, {"bodyRise": 0.12, "eyeOpen": 1.4}),
                           (0.6, {"bodyRise": 0, "eyeOpen": 1})])
    return c


# ---- Controllers --------------------------------------------------------------------

def trigger(name, state, duration=0.2):
    return {"from": "Any", "to": state, "duration": duration,
            "conditions": [{"parameter": name, "mode": "If"}]}


def back_to_idle(state, sit_idle, stand_idle, duration=0.25):
    return [{"from": state, "to": sit_idle, "duration": duration, "hasExitTime": True, "exitTime": 1,
             "conditions": [{"parameter": "isSitting", "mode": "If"}]},
            {"from": state, "to": stand_idle, "duration": duration, "hasExitTime": True, "exitTime": 1,
             "conditions": [{"parameter": "isSitting", "mode": "IfNot"}]}]


def controller(folder, gestures, own, mask_states=(), sit_idle="SitIdle", stand_idle="StandIdle",
               idle_clips=("SitIdle", "StandIdle")):
    """gestures: {trigger: (state, clip, tag)}; own: extra triggers the same way."""
    base_params = [("speed", "Float", 0), ("isSitting", "Bool", 0), ("sublayerIndex", "Int", 2),
                   ("transation", "Trigger", 0), ("turnRight", "Trigger", 0), ("turnLeft", "Trigger", 0),
                   ("isFinish", "Bool", 1), ("poke", "Trigger", 0)]
    triggers = {**own, **gestures}
    params = [{"name": n, "type": t, "defaultValue": v} for n, t, v in base_params]
    params += [{"name": n, "type": "Trigger"} for n in list(triggers) + [m[0] for m in mask_states]]
    path = lambda name: f"anim/{folder}/{name}.json"
    states = [{"name": sit_idle, "clip": path(idle_clips[0]), "tag": "idle"},
              {"name": stand_idle, "clip": path(idle_clips[1]), "tag": "idle"},
              {"name": "Walk", "clip": path("Walk"), "speedParameter": "speed"},
              {"name": "SitDown", "clip": path("SitDown")}, {"name": "StandUp", "clip": path("StandUp")},
              {"name": "TurnRight", "clip": path("TurnRight")}, {"name": "TurnLeft", "clip": path("TurnLeft")},
              {"name": "Poke", "clip": path("Poke")}]
    transitions = [
        {"from": "Any", "to": "SitDown", "duration": 0.15,
         "conditions": [{"parameter": "transation", "mode": "If"}, {"parameter": "isSitting", "mode": "If"}]},
        {"from": "Any", "to": "StandUp", "duration": 0.15,
         "conditions": [{"parameter": "transation", "mode": "If"}, {"parameter": "isSitting", "mode": "IfNot"}]},
        trigger("turnRight", "TurnRight", 0.1), trigger("turnLeft", "TurnLeft", 0.1), trigger("poke", "Poke", 0.1),
        {"from": "SitDown", "to": sit_idle, "duration": 0.2, "hasExitTime": True, "exitTime": 1},
        {"from": "StandUp", "to": stand_idle, "duration": 0.2, "hasExitTime": True, "exitTime": 1},
        {"from": stand_idle, "to": "Walk", "duration": 0.2,
         "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Walk", "to": stand_idle, "duration": 0.25,
         "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0.1}]},
        {"from": stand_idle, "to": sit_idle, "duration": 0.3,
         "conditions": [{"parameter": "isSitting", "mode": "If"}]},
        {"from": sit_idle, "to": stand_idle, "duration": 0.3,
         "conditions": [{"parameter": "isSitting", "mode": "IfNot"}]},
    ]
    for state in ("TurnRight", "TurnLeft", "Poke"):
        transitions += back_to_idle(state, sit_idle, stand_idle, 0.15)
    for name, (state, clip_name, tag) in triggers.items():
        entry = {"name": state, "clip": path(clip_name)}
        if tag:
            entry["tag"] = tag
        states.append(entry)
        transitions.append(trigger(name, state))
        if tag != "loop":
            transitions += back_to_idle(state, sit_idle, stand_idle)
        else:  # a looping state plays until its request says it is finished
            for t in back_to_idle(state, sit_idle, stand_idle, 0.3):
                t["hasExitTime"] = False
                t["conditions"].append({"parameter": "isFinish", "mode": "If"})
                transitions.append(t)
    layers = [{"name": "Base", "defaultState": stand_idle, "states": states, "transitions": transitions}]
    if mask_states:
        mstates = [{"name": "Empty"}] + [{"name": s, "clip": path(c)} for _, s, c in mask_states]
        mtrans = []
        for name, s, _ in mask_states:
            mtrans.append(trigger(name, s, 0.15))
            mtrans.append({"from": s, "to": "Empty", "duration": 0.2, "hasExitTime": True, "exitTime": 1})
        layers.append({"name": "Mask", "weight": 1, "mask": ["upperBody"], "defaultState": "Empty",
                       "states": mstates, "transitions": mtrans})
    return {"type": "AnimatorController", "parameters": params, "postureParameter": "sublayerIndex",
            "postures": [{"value": 2, "clip": path("Stand")}, {"value": 1, "clip": path("Sit")}],
            "postureBlend": 0.3, "layers": layers}


PERSON_GESTURES = {
    "wave": ("Wave", "Wave", ""), "dance": ("Dance", "Dance", ""), "laugh": ("Laugh", "Laugh", ""),
    "shock": ("Shock", "Shock", ""), "eat": ("Eat", "Eat", ""), "phone": ("Phone", "Phone", ""),
    "point": ("Point", "Point", ""), "facepalm": ("Facepalm", "Facepalm", ""), "cheer": ("Cheer", "Cheer", ""),
    "talk": ("Talk", "Talk", ""), "clap": ("Clap", "Clap", ""), "think": ("Think", "Think", ""),
    "shrug": ("Shrug", "Shrug", ""), "nod": ("Nod", "Nod", ""), "sad": ("Sad", "Sad", ""),
    "angry": ("Angry", "Angry", ""), "scared": ("Scared", "Scared", ""), "hug": ("Hug", "Hug", ""),
    "give": ("Give", "Give", ""), "bow": ("Bow", "Bow", ""), "stretch": ("Stretch", "Stretch", ""),
    "sleep": ("Sleep", "Sleep", "loop"), "type": ("Type", "Type", "loop"),
}
STREAMER_OWN = {"checkstream": ("CheckStream", "CheckStream", ""),
                "posetream": ("PoseStream", "PoseStream", ""),
                "startstream": ("StartStream", "StartStream", "")}
PERSON_MASKS = [("wavemask", "WaveMask", "WaveMask"), ("phonemask", "PhoneMask", "PhoneMask"),
                ("eatmask", "EatMask", "EatMask")]
PET_GESTURES = {
    "wag": ("Wag", "Wag", ""), "bark": ("Bark", "Bark", ""), "meow": ("Meow", "Meow", ""),
    "jump": ("Jump", "Jump", ""), "beg": ("Beg", "Beg", ""), "sleep": ("Sleep", "Sleep", "loop"),
    "eat": ("Eat", "Eat", ""), "scratch": ("Scratch", "Scratch", ""), "stretch": ("Stretch", "Stretch", ""),
}


# ---- Templates ----------------------------------------------------------------------

# The streamer's hair (with its clip) and clothes: the appearance
# controllers ride on the figure, so they sit under the model.
STREAMER_APPEARANCE = [
    {"name": "Hair", "components": [{"type": "HairController", "clasp": "@hairClip"}],
     "children": [{"name": "Clip", "id": "hairClip", "position": [0.1, 0.04, 0.0], "rotation": [0, 0, 25],
                   "scale": [0.035, 0.09, 0.05],
                   "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "room/clothes/HairClip.json"}]}]},
    {"name": "Dress", "components": [
        # Waist to shoulders only: clear of the floor and the desk, so the
        # trigger touches nothing but what the streamer walks into.
        {"type": "Collider", "shape": "Capsule", "isTrigger": True, "center": [0, 0.95, 0], "radius": 0.25,
         "height": 1.0},
        {"type": "DressController", "clotheData": "room/clothes/Clothes.json"}]},
]


def template(name, handler, figure, agent, main=None):
    person = figure.get("kind", "Person") == "Person"
    height = figure["height"]
    handler_component = {"type": handler["type"], "characterType": handler["characterType"],
                         "skinnedMeshRenderer": "@model:CharacterFigure"}
    if main:
        handler_component.update(main)
    bones = [("chest", "torso", [0, 0.1 if person else 0.0, 0.08 if person else 0.1]), ("head", "head", [0, 0, 0])]
    bones += [("rightHand", "rightHand", [0, 0, 0]), ("leftHand", "leftHand", [0, 0, 0])] if person else \
        [("tail", "tail", [0, 0, 0])]
    look_height = 0.86 * height if person else 0.8 * height
    return {
        "name": name,
        "components": [
            handler_component,
            {"type": "CharacterAnimationController", "rootTransform": "@root", "headLook": "@look",
             "headRig": "@model:HeadAimRig"},
            {"type": "CharacterAiController", **agent},
        ],
        "children": [
            {"name": "Root", "id": "root", "children": [{
                "name": "Model", "id": "model",
                "components": [
                    {"type": "CharacterFigure", **figure},
                    {"type": "Animator"},
                    {"type": "HeadAimRig", "target": "@look"},
                    {"type": "MainCharacterAnimationEventHandler" if main else "BaseAnimationEventHandler"},
                    {"type": "ObjectData", "boneDefinations": [{"id": b, "bone": "@" + b} for b, _, _ in bones]},
                ],
                "children": [{"name": b, "id": b, "components": [{"type": "FigureBone", "part": part,
                                                                  "offset": offset}]} for b, part, offset in bones]
                + (STREAMER_APPEARANCE if main else []),
            }]},
            {"name": "Head Look", "id": "look", "position": [0, round(look_height, 3), 1.5]},
        ],
    }


PERSON_AGENT = {"radius": 0.22, "height": 1.6, "maxSpeed": 1.3, "acceleration": 6, "angularSpeed": 420,
                "stoppingDistance": 0.06}
PET_AGENT = {"radius": 0.2, "height": 0.6, "maxSpeed": 1.6, "acceleration": 8, "angularSpeed": 540,
             "stoppingDistance": 0.06}

PEOPLE = {
    # name: (character type, figure, controller)
    "StreamerA": ("Me", {"height": 1.72, "skinColor": "#F1C6A5", "hairColor": "#2E1F17", "shirtColor": "#F2994A",
                         "pantsColor": "#34495E", "shoeColor": "#F5F5F5", "hairStyle": "Short", "longSleeves": True}),
    "StreamerB": ("Me", {"height": 1.66, "skinColor": "#C98E66", "hairColor": "#1B1B2F", "shirtColor": "#9B59B6",
                         "pantsColor": "#2C3E50", "shoeColor": "#E74C3C", "hairStyle": "Ponytail"}),
    "Mom": ("Mom", {"height": 1.64, "build": 1.05, "skinColor": "#F3D2B5", "hairColor": "#6B3E26",
                    "shirtColor": "#27AE60", "pantsColor": "#1F618D", "shoeColor": "#4A235A", "hairStyle": "Long",
                    "skirt": True, "glasses": True}),
    "Dad": ("Dad", {"height": 1.84, "build": 1.3, "skinColor": "#E8B894", "hairColor": "#4E3B2A",
                    "shirtColor": "#2E86C1", "pantsColor": "#7E5109", "shoeColor": "#3B2F2F", "hairStyle": "Bald",
                    "beard": True, "glasses": True, "longSleeves": True}),
    "Brother": ("Brother", {"height": 1.5, "build": 0.85, "skinColor": "#F1C6A5", "hairColor": "#C0392B",
                            "shirtColor": "#16A085", "pantsColor": "#566573", "shoeColor": "#F4D03F",
                            "hairStyle": "Curly"}),
    "Sister": ("Sister", {"height": 1.3, "build": 0.8, "skinColor": "#F6D7BF", "hairColor": "#F4D03F",
                          "shirtColor": "#F1948A", "pantsColor": "#EC407A", "shoeColor": "#FFFFFF",
                          "hairStyle": "Ponytail", "skirt": True}),
    "Coruier": ("Coruier", {"height": 1.76, "skinColor": "#8D5A3B", "hairColor": "#1C1C1C", "shirtColor": "#E53935",
                            "pantsColor": "#212121", "shoeColor": "#FBC02D", "hairStyle": "Short", "cap": True,
                            "capColor": "#FBC02D"}),
    "Intruder": ("Intruder", {"height": 1.8, "build": 1.1, "skinColor": "#D7B49E", "hairColor": "#111111",
                              "shirtColor": "#263238", "pantsColor": "#101010", "shoeColor": "#101010",
                              "hairStyle": "Bald", "cap": True, "capColor": "#37474F", "glasses": True,
                              "longSleeves": True}),
    "Riri": ("Riri", {"height": 1.68, "skinColor": "#F5D6C6", "hairColor": "#3FA9F5", "shirtColor": "#FDFEFE",
                      "pantsColor": "#5DADE2", "shoeColor": "#AF7AC5", "hairStyle": "Curly", "skirt": True}),
    "SpecialFollower": ("SpecialFollower", {"height": 1.7, "skinColor": "#B07A57", "hairColor": "#0B3D91",
                                            "shirtColor": "#8E44AD", "pantsColor": "#1ABC9C", "shoeColor": "#FFFFFF",
                                            "hairStyle": "Short", "cap": True, "capColor": "#8E44AD"}),
    "Neighbour": ("Other", {"height": 1.7, "build": 1.2, "skinColor": "#EBC8AE", "hairColor": "#BDBDBD",
                            "shirtColor": "#D7CCC8", "pantsColor": "#6D4C41", "shoeColor": "#4E342E",
                            "hairStyle": "Short", "longSleeves": True, "glasses": True}),
}
PETS = {
    "Dog": ("Dog", {"kind": "Dog", "height": 0.62, "skinColor": "#F5E6CC", "hairColor": "#A0522D",
                    "shirtColor": "#E53935"}),
    "Cat": ("Cat", {"kind": "Cat", "height": 0.42, "skinColor": "#FAFAFA", "hairColor": "#7F8C8D",
                    "shirtColor": "#3498DB"}),
}


def main():
    for name, data in person_clips().items():
        write(os.path.join(ANIM, "person", name + ".json"), data)
    for name, data in pet_clips().items():
        write(os.path.join(ANIM, "pet", name + ".json"), data)
    write(os.path.join(ANIM, "controllers", "Streamer.json"),
          controller("person", PERSON_GESTURES, STREAMER_OWN, PERSON_MASKS))
    write(os.path.join(ANIM, "controllers", "Person.json"), controller("person", PERSON_GESTURES, {}, PERSON_MASKS))
    write(os.path.join(ANIM, "controllers", "Pet.json"),
          controller("pet", PET_GESTURES, {}, (), sit_idle="SitIdle", stand_idle="Idle", idle_clips=("Idle", "Idle")))
    for name, (ctype, figure) in PEOPLE.items():
        streamer = ctype == "Me"
        handler = {"type": "MainCharacter" if streamer else "GeneralCharacter", "characterType": ctype}
        main_fields = None
        if streamer:
            color = name + "Color.json"
            write(os.path.join(CHARACTERS, color),
                  {"type": "ColorData", "transationTime_Default": 1.2, "defaultColor": figure["skinColor"],
                   "transationTime_Target": 0.8, "targetColor": "#E8412C"})
            main_fields = {"canStart": True, "colorData": "characters/" + color, "bodyMesh": "@model:CharacterFigure",
                           "phonePos": [0.05, round(figure["height"] * 0.62, 3), 0.42]}
        write(os.path.join(CHARACTERS, name + ".json"),
              template(name, handler, figure, PERSON_AGENT, main_fields))
    for name, (ctype, figure) in PETS.items():
        handler = {"type": "GeneralCharacter", "characterType": ctype}
        write(os.path.join(CHARACTERS, name + ".json"), template(name, handler, figure, PET_AGENT))


if __name__ == "__main__":
    main()
