#!/usr/bin/env python3
"""Mutation run over the shipped stories: each round copies the content
folder, damages one story of the default setup (random bytes, or the JSON's
structure: members dropped, odd values, subtrees copied, texts pointed at
other texts), puts it first in the setup, and runs the checker and a short
headless game on the copy. Either may refuse the story; neither may crash
(die of a signal) or hang (outlive --timeout).

    tools/mutate_stories.py [--rounds 20] [--seed 1] [--build build] [--seconds S]

CI runs a few rounds within a time budget (--seconds: no round starts once
it is spent); run thousands outside. A failing round's content
folder is kept and named.
"""
import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ODD_VALUES = [99999999999999999999, -2147483648, 1e30, 0.001, "", [], {}, None, True, "x" * 5000]


def containers(doc):
    found, todo = [], [doc]
    while todo:
        at = todo.pop()
        if isinstance(at, (dict, list)):
            found.append(at)
            todo.extend(at.values() if isinstance(at, dict) else at)
    return found


def texts(doc):
    return [v for c in containers(doc) for v in (c.values() if isinstance(c, dict) else c) if isinstance(v, str)]


def mutate_structure(doc, rng):
    places = containers(doc)
    at = rng.choice(places)
    if not at:
        return
    key = rng.choice(list(at.keys())) if isinstance(at, dict) else rng.randrange(len(at))
    action = rng.randrange(5)
    if action == 0:
        del at[key]
    elif action == 1:
        at[key] = copy.deepcopy(rng.choice(ODD_VALUES))
    elif action == 2:
        target = rng.choice(places)
        if isinstance(target, list):
            target.append(copy.deepcopy(at[key]))
        else:
            target[f"{key}_copy"] = copy.deepcopy(at[key])
    elif action == 3 and texts(doc):
        at[key] = rng.choice(texts(doc))
    else:
        nested = at[key]
        for _ in range(rng.choice([10, 150, 500])):
            nested = [nested]
        at[key] = nested


def mutate_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            break
        i = rng.randrange(len(data))
        choice = rng.randrange(4)
        if choice == 0:
            data[i] = rng.randrange(256)
        elif choice == 1:
            del data[i:i + rng.randint(1, 64)]
        elif choice == 2:
            data[i:i] = bytes(rng.choice(b'{}[]",:0e-\\') for _ in range(rng.randint(1, 16)))
        else:
            data = data[:i]
    return bytes(data)


def mutate(text, rng):
    if rng.random() < 0.5:
        return mutate_bytes(text, rng)
    doc = json.loads(text)
    for _ in range(rng.randint(1, 3)):
        mutate_structure(doc, rng)
    return json.dumps(doc, indent=1).encode()


def run(command, timeout):
    try:
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hung"
    return f"died of signal {-result.returncode}" if result.returncode < 0 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default="build", help="the build folder with bin/streamer and bin/streamer-lint")
    parser.add_argument("--content", default="content")
    parser.add_argument("--timeout", type=float, default=120, help="seconds a run may take")
    parser.add_argument("--seconds", type=float, help="no round starts after this many seconds")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    setup_path = os.path.join(args.content, "story_setups", "default.json")
    with open(setup_path) as f:
        stories = json.load(f)["stories"]
    failures = played = 0
    start = time.monotonic()
    for round_number in range(args.rounds):
        if args.seconds is not None and time.monotonic() - start >= args.seconds:
            break
        played += 1
        work = tempfile.mkdtemp(prefix="streamer_mutation_")
        content = os.path.join(work, "content")
        shutil.copytree(args.content, content)
        story = rng.choice(stories)
        with open(os.path.join(content, story), "rb") as f:
            original = f.read()
        with open(os.path.join(content, story), "wb") as f:
            f.write(mutate(original, rng))
        setup = json.load(open(os.path.join(content, "story_setups", "default.json")))
        setup["stories"] = [story] + [s for s in setup["stories"] if s != story]
        json.dump(setup, open(os.path.join(content, "story_setups", "default.json"), "w"), indent=2)
        data = os.path.join(work, "data")
        os.mkdir(data)
        problems = []
        for name, command in [
            ("checker", [os.path.join(args.build, "bin", "streamer-lint"), content]),
            ("game", [os.path.join(args.build, "bin", "streamer"), "--headless", "--autoplay", "--stories", "2",
                      "--seed", str(round_number), "--frames", "40000", "--content", content, "--data-dir", data]),
        ]:
            problem = run(command, args.timeout)
            if problem:
                problems.append(f"the {name} {problem}")
        if problems:
            failures += 1
            print(f"round {round_number}: {story}: {'; '.join(problems)} (kept in {work})", flush=True)
        else:
            shutil.rmtree(work)
    print(f"{played} rounds in {time.monotonic() - start:.0f} s, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
