#!/usr/bin/env python3
"""Takes the task level's screenshots for docs/ with the built game, headless.

A first run plays an addition level of range 20 with the built-in player and writes a trace;
the moments worth showing are read from it (the Start button, a task under way, a balloon rain,
the final fireworks). A second run with the same seed replays the same level and saves the
pictures at those moments; then the same again on a 1280 x 720 landscape window.

    python3 tools/make_task_screenshots.py [path/to/skysums]   (default: build/debug/app/skysums)
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SEED = "4"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(binary, folder, extra, lang="en-US", window="540x960"):
    script = os.path.join(folder, "level.script")
    with open(script, "w") as f:
        f.write("at 0.2 post ScreenToTaskAdd20\n")
    # A fresh data folder each time: what one run stores (the difficulty the player chose in
    # the menus, a best score) would change the next.
    data = tempfile.mkdtemp(dir=folder)
    args = [binary, "--headless", "--seed", SEED, "--autoplay=0.8", "--lang", lang, "--window", window, "--script", script,
            "--data-dir", data, "--until", "400"] + extra
    subprocess.run(args, check=True, env=ENV, stdout=subprocess.DEVNULL)


def moments(trace_file):
    events = [json.loads(line) for line in open(trace_file)]
    posts = [e for e in events if e["ev"] == "post"]
    backs = [e["t"] for e in posts if e["name"] == "Back"]
    if not backs:
        sys.exit("make_task_screenshots: the level did not reach its end")

    # Only the first level: the player goes on through the menus into others.
    def times(name):
        return [e["t"] for e in posts if e["name"] == name and e["t"] <= backs[0]]

    start, rights, rains = times("NewTask"), times("RightAnswer"), times("StartBallonRain")
    if not start or len(rights) < 3 or len(rains) < 5:
        sys.exit("make_task_screenshots: the level did not get far enough to show everything")
    difficulty_one_pause = 2.8  # a right answer shows this long before the next task
    return {
        "task_start": start[0] - 0.3,                          # the Start button, not yet pressed
        "task_mid": rights[2] + difficulty_one_pause + 0.9,    # a new sum, balloons drifting
        "task_rain": rains[-1] + 4.0,                          # the long last rain, balloons falling
        "task_fireworks": rains[-1] - 2.6,                     # the three final rockets in flight
    }


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "debug", "app", "skysums")
    docs = os.path.join(ROOT, "docs")
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "trace.jsonl")
        run(binary, folder, ["--trace", trace])
        shots = moments(trace)
        extra = []
        for name, t in shots.items():
            extra += ["--screenshot", "%.3f:%s" % (t, os.path.join(docs, name + ".png"))]
        run(binary, folder, extra)
        # The same start in Macedonian.
        run(binary, folder, ["--screenshot", "%.3f:%s" % (shots["task_start"], os.path.join(docs, "task_start_mk.png"))],
            lang="mk")
        # A landscape window: the built-in player taps where the balloons are on that window, so
        # the level is played and its moments found again.
        run(binary, folder, ["--trace", trace], window="1280x720")
        wide = moments(trace)
        run(binary, folder, ["--screenshot", "%.3f:%s" % (wide["task_mid"], os.path.join(docs, "task_mid_landscape.png")),
                             "--screenshot", "%.3f:%s" % (wide["task_start"], os.path.join(docs, "task_start_landscape.png"))],
            window="1280x720")
    for name, t in shots.items():
        print("docs/%s.png at %.2f s" % (name, t))
    print("docs/task_start_mk.png")
    print("docs/task_mid_landscape.png, docs/task_start_landscape.png")


if __name__ == "__main__":
    main()
