#!/usr/bin/env python3
"""Plays the game in a window the way a laptop without a GPU would run it
(two cores, the software renderer) and prints the frame-time percentiles.

The autoplay bot plays from boot through home, going live and a story to its
end; the game writes one line of frame times a frame (--frame-stats) and this
script sums them up from the first visible frame on:

    tools/playthrough.py                      # one story on cores 0 and 1
    tools/playthrough.py --stories 2 --cores 0-14 --frames 9000
    tools/playthrough.py --read frames.txt    # only sum up a file already written
    tools/playthrough.py --cold-driver-cache  # a first start: the driver's shader cache empty

Unless told otherwise the software rasteriser keeps its machine code for
our programs in its own cache between runs, as on a player's machine after
the first start; --cold-driver-cache gives the run an empty one of its own.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


# As a player's build runs: no developer panel, no hot reload looking at the
# content folder (a development build has both on by default).
PLAYER_BUILD = ["--no-dev", "--no-watch"]


def percentile(sorted_values, p):
    if not sorted_values:
        return 0.0
    k = (len(sorted_values) - 1) * p / 100.0
    lo = int(k)
    hi = min(lo + 1, len(sorted_values) - 1)
    return sorted_values[lo] + (sorted_values[hi] - sorted_values[lo]) * (k - lo)


def read_stats(path):
    frames = []
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            number, work, presented = line.split()
            frames.append((int(number), float(work), float(presented)))
    return frames


def summary(frames, budget_ms=33.0):
    # The first frame shows the loading panel: everything after it is play.
    played = frames[1:]
    lines = [f"frames: {len(frames)} ({len(played)} after the first visible one)"]
    if not played:
        return "\n".join(lines)
    if frames:
        lines.append(f"first frame: {frames[0][1]:.1f} ms of work")
    for column, name in ((2, "presented"), (1, "work")):
        values = sorted(f[column] for f in played)
        lines.append(f"{name} ms: p50 {percentile(values, 50):.2f}  p90 {percentile(values, 90):.2f}  "
                     f"p99 {percentile(values, 99):.2f}  max {values[-1]:.2f}")
    over = [f for f in played if f[1] > budget_ms]
    lines.append(f"frames over {budget_ms:g} ms of work: {len(over)}"
                 + (f" (frames {', '.join(str(f[0]) for f in over[:10])}{' ...' if len(over) > 10 else ''})"
                    if over else ""))
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--read", help="sum up this frame-stats file instead of playing")
    parser.add_argument("--streamer", default=os.path.join(here, "..", "build", "bin", "streamer"))
    parser.add_argument("--stories", type=int, default=1)
    parser.add_argument("--frames", type=int, default=7200, help="end the run after this many frames")
    parser.add_argument("--cores", default="0,1", help="processor list for taskset")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", help="keep the frame-stats file here")
    parser.add_argument("--cold-driver-cache", action="store_true",
                        help="start with an empty shader cache for the driver, as a first start does")
    args = parser.parse_args()

    if args.read:
        print(summary(read_stats(args.read)))
        return 0
    with tempfile.TemporaryDirectory(prefix="streamer_playthrough_") as data:
        stats = args.out or os.path.join(data, "frames.txt")
        env = dict(os.environ)
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env["LP_NUM_THREADS"] = str(len(expand(args.cores)))
        if args.cold_driver_cache:
            env["MESA_SHADER_CACHE_DIR"] = tempfile.mkdtemp(prefix="streamer_driver_cache_")
        command = ["taskset", "-c", args.cores, args.streamer, "--autoplay", "--stories", str(args.stories),
                   "--seed", str(args.seed), "--frames", str(args.frames), "--data-dir", data,
                   "--analytics-consent", "false", "--frame-stats", stats] + PLAYER_BUILD
        try:
            run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        finally:
            if args.cold_driver_cache:
                shutil.rmtree(env["MESA_SHADER_CACHE_DIR"], ignore_errors=True)
        story_lines = [l for l in run.stdout.splitlines() if "story '" in l]
        print("\n".join(story_lines) or "no story finished")
        if not os.path.exists(stats):
            print(run.stdout[-2000:], file=sys.stderr)
            return 1
        print(summary(read_stats(stats)))
        return run.returncode


def expand(cores):
    out = []
    for part in cores.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


if __name__ == "__main__":
    sys.exit(main())
