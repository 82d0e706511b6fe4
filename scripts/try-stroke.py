#!/usr/bin/env python3
"""Plays one level as a player would and says whether a stroke wins: for trying a level from
its picture alone (a blind trial) without reading its file.

  scripts/try-stroke.py LEVEL --look start.png
      the level's start screen at 1080 x 1920, as a phone shows it
  scripts/try-stroke.py LEVEL "x1,y1 x2,y2 ..." [--speed 1.5] [--out after.png]
      draws one stroke through those points (pixels of that screenshot, y down) at SPEED
      world units a second (a world unit is 270 pixels here; 1.5 is a careful finger) and
      prints "won" or "lost"; --out keeps the screen a moment after the finger lifts (a lost
      stroke says why there, a won one shows the finished picture)

It runs the release build (make build) offscreen in a throwaway data folder.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "missing-line")
PIXELS_PER_UNIT = 270.0
FRAME = 1.0 / 60.0


def parse_points(text):
    points = []
    for pair in text.replace(";", " ").split():
        x, y = pair.split(",")
        points.append((float(x), float(y)))
    if not points:
        raise ValueError("no points")
    return points


def resample(points, step):
    out = [points[0]]
    carried = 0.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        seg = math.hypot(bx - ax, by - ay)
        at = step - carried
        while at <= seg:
            out.append((ax + (bx - ax) * at / seg, ay + (by - ay) * at / seg))
            at += step
        carried = seg - (at - step)
    if out[-1] != points[-1]:
        out.append(points[-1])
    return out


def run(level, replay_lines, screenshot, after_frames):
    with tempfile.TemporaryDirectory(prefix="try-stroke-") as data:
        replay = os.path.join(data, "stroke.replay")
        with open(replay, "w") as f:
            f.write("size 1080 1920\n")
            f.write("wait 30\n")  # the level settles
            f.write("\n".join(replay_lines) + "\n")
            f.write(f"wait {after_frames}\n")
        cmd = [GAME, "--offscreen", "--size", "1080x1920", "--data-dir", data,
               "--scene", str(level + 1), "--replay", replay]
        if screenshot:
            cmd += ["--screenshot", os.path.abspath(screenshot)]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        done = subprocess.run(cmd, capture_output=True, text=True, env=env)
        if done.returncode not in (0,):
            sys.stderr.write(done.stdout + done.stderr)
            sys.exit(f"try-stroke: the game exited with {done.returncode}")
        return done.stdout + done.stderr


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("level", type=int)
    ap.add_argument("points", nargs="?")
    ap.add_argument("--look", metavar="PNG")
    ap.add_argument("--speed", type=float, default=1.5)
    ap.add_argument("--out", metavar="PNG")
    a = ap.parse_args()
    if not os.access(GAME, os.X_OK):
        sys.exit(f"try-stroke: {GAME} is missing; run make build first")
    if not 1 <= a.level <= 100:
        sys.exit("try-stroke: LEVEL is 1 to 100")
    if a.look:
        run(a.level, [], a.look, 30)
        print(f"start screen of level {a.level}: {a.look}")
        return
    if not a.points:
        sys.exit("try-stroke: give the stroke's points, or --look PNG")
    try:
        points = parse_points(a.points)
    except ValueError:
        sys.exit('try-stroke: points are "x,y x,y ..." in pixels of the 1080 x 1920 screen')
    if not a.speed > 0:
        sys.exit("try-stroke: --speed must be above 0")
    samples = resample(points, a.speed * PIXELS_PER_UNIT * FRAME)
    lines = [f"down {samples[0][0]:.1f} {samples[0][1]:.1f}"]
    lines += [f"move {x:.1f} {y:.1f}" for x, y in samples[1:]]
    lines.append("up")
    log = run(a.level, lines, a.out, 24 if a.out else 5)
    print("won" if "Game Win" in log else "lost")


if __name__ == "__main__":
    main()
