#!/usr/bin/env python3
"""Long-play soak: one headless process plays many stories with the autoplay
bot; its resident memory and its speed are sampled after every story (speed as stories per second of processor time,
so other work on the machine does not count).

    tools/soak.py [--stories 20000] [--binary build/bin/streamer] [--window 1000]

Passes (exit 0) when resident memory grows by less than --max-growth-kb
between the end of the first window of stories and the end of the run, and
the last window plays within --max-slowdown (a fraction) of the speed of the
second window (the first one warms caches up). Prints the figures either way.
Not run in CI: 20,000 stories take hours.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

STORY_LINE = re.compile(r"story '[^']*': (won|failed) after")


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    # User and system time of the process: unlike the wall clock, not slowed
    # by other work on the machine.
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stories", type=int, default=20000)
    parser.add_argument("--binary", default="build/bin/streamer")
    parser.add_argument("--window", type=int, default=1000, help="stories per speed window")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--content", help="the content folder (found beside the program when not given)")
    parser.add_argument("--max-growth-kb", type=int, default=1024)
    parser.add_argument("--max-slowdown", type=float, default=0.10)
    args = parser.parse_args()
    if args.stories < 3 * args.window:
        parser.error("--stories must be at least three windows")

    data = tempfile.mkdtemp(prefix="streamer_soak_")
    command = [args.binary, "--headless", "--autoplay", "--stories", str(args.stories), "--seed", str(args.seed),
               "--frames", str(args.stories * 20000), "--data-dir", data] + ([ "--content", args.content] if args.content else [])
    game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
    played, times, rss = 0, [], []
    start = time.monotonic()
    for line in game.stdout:
        if not STORY_LINE.search(line):
            continue
        played += 1
        times.append(cpu_seconds(game.pid))
        rss.append(resident_kb(game.pid))
        if played % args.window == 0:
            print(f"{played:6d} stories  {times[-1]:8.1f} s of processor  {time.monotonic() - start:8.1f} s  "
                  f"{rss[-1] / 1024:7.1f} MB resident", flush=True)
    code = game.wait()
    if played < 3 * args.window:
        print(f"only {played} stories were played (exit code {code})")
        return 1

    w = args.window
    def speed(first):  # stories per processor second over the window starting at story `first` (0-based)
        begin = times[first - 1] if first > 0 else 0.0
        return w / (times[first + w - 1] - begin)
    fresh, last = speed(w), speed(played - w)
    growth = rss[-1] - rss[w - 1]
    slowdown = 1 - last / fresh
    print(f"played {played} stories in {time.monotonic() - start:.0f} s ({times[-1]:.0f} s of processor), "
          f"exit code {code}")
    print(f"resident memory: {rss[w - 1] / 1024:.1f} MB after {w} stories, {rss[-1] / 1024:.1f} MB at the end "
          f"(growth {growth} KB, {growth * 1024 / max(1, played - w):.1f} bytes a story)")
    print(f"speed: {fresh:.1f} stories/s in stories {w + 1}-{2 * w}, {last:.1f} stories/s in the last {w} "
          f"({slowdown * 100:+.1f} % slower)")
    ok = code == 0 and growth < args.max_growth_kb and slowdown <= args.max_slowdown
    print("soak passed" if ok else "soak FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
