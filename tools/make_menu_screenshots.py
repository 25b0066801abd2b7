#!/usr/bin/env python3
"""Takes the menus' screenshots for docs/ with the built game, headless.

Each picture is one short scripted run from the boot scene on a fresh data folder: the splash,
the main menu's three pages, the rate-us question, the quit question and both level menus, in
English and Macedonian on a 540 x 960 portrait window, and the main ones again on a 1280 x 720
landscape window.

    python3 tools/make_menu_screenshots.py [path/to/skysums]   (default: build/debug/app/skysums)
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
CANVAS = "MainMenu/CanvasMainMenu/"
MENU_AT = 2.6  # the splash, then the main menu faded in

# What to do once the main menu shows, as (seconds after it, command); the picture follows.
STEPS = {
    "splash": [],
    "main": [],
    "difficulty": [(0.0, "tap-object " + CANVAS + "ArrowLeft")],
    "page_right": [(0.0, "tap-object " + CANVAS + "ArrowRight")],
    "rate": [(0.0, "tap-object " + CANVAS + "ArrowRight"),
             (1.0, "tap-object " + CANVAS + "PanelButtons/PageRight/RateUs")],
    "quit": [(0.0, "key Escape")],
    "level_add": [(0.0, "tap-object " + CANVAS + "PanelButtons/PageCenter/CardAdd")],
    "level_sub": [(0.0, "tap-object " + CANVAS + "PanelButtons/PageCenter/CardSub")],
}
PORTRAIT = ["splash", "main", "difficulty", "page_right", "rate", "quit", "level_add", "level_sub"]
LANDSCAPE = ["main", "difficulty", "page_right", "rate", "quit", "level_add"]


def shoot(binary, folder, name, window, lang, out):
    steps = STEPS[name]
    script = os.path.join(folder, name + ".script")
    with open(script, "w") as f:
        for t, command in steps:
            f.write("at %.2f %s\n" % (MENU_AT + t, command))
    last = steps[-1][0] if steps else 0.0
    at = 0.6 if name == "splash" else MENU_AT + last + (2.0 if name.startswith("level") else 1.2)
    data = tempfile.mkdtemp(dir=folder)
    args = [binary, "--headless", "--seed", "3", "--lang", lang, "--offline", "--window", window,
            "--data-dir", data, "--script", script, "--screenshot", "%.2f:%s" % (at, out), "--until", "%.2f" % (at + 0.2)]
    subprocess.run(args, check=True, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(os.path.relpath(out, ROOT))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "debug", "app", "skysums")
    docs = os.path.join(ROOT, "docs")
    with tempfile.TemporaryDirectory() as folder:
        for lang, suffix in (("en-US", "en"), ("mk", "mk")):
            for name in PORTRAIT:
                shoot(binary, folder, name, "540x960", lang, os.path.join(docs, "menu_%s_%s.png" % (name, suffix)))
        for name in LANDSCAPE:
            shoot(binary, folder, name, "1280x720", "en-US", os.path.join(docs, "menu_%s_landscape.png" % name))


if __name__ == "__main__":
    main()
