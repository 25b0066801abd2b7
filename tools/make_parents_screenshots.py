#!/usr/bin/env python3
"""python3 tools/make_parents_screenshots.py [path/to/skysums]   (default: build/test/app/skysums)

Screenshots of the parents' gate and the parents' page in English and Macedonian
(docs/parents_*.png), taken headless through the control protocol. The page shows a made-up
history of a week of addition up to 20, written by this script (seeded, so the pictures repeat)."""
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test", "app", "skysums")


def history(path):
    rng = random.Random(7)
    lines = []
    for day in range(8):
        time = "2026-12-%02dT17:%02d:00" % (14 + day, 10 + day)
        missed = 0
        for _ in range(22):
            a = rng.randint(3, 12)
            b = rng.randint(1, 20 - a)
            result = a + b
            roll = rng.random() - day * 0.02
            if roll < 0.18 or (a, b) in ((8, 7), (9, 6)):
                answers = [result + rng.choice((-1, 1)), result]
                outcome, missed = "wrong", missed + 1
            elif roll < 0.24:
                answers, outcome, missed = [], "timeout", missed + 1
            else:
                answers, outcome = [result], "right"
            lines.append({"kind": "task", "time": time, "op": "add", "range": 20, "first": a, "second": b,
                          "result": result, "answers": answers, "seconds": round(rng.uniform(2, 9), 1),
                          "outcome": outcome})
        lines.append({"kind": "level", "time": time, "op": "add", "range": 20, "score": 120 + day * 14 - missed * 6,
                      "missed": missed})
    with open(path, "w") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")


def shoot(lang, data, out, window="540x960", tag=""):
    game = subprocess.Popen([GAME, "--headless", "--control", "--seed", "3", "--offline", "--lang", lang,
                             "--data-dir", data, "--window", window],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(command):
        game.stdin.write(command + "\n")
        game.stdin.flush()
        answer = json.loads(game.stdout.readline())
        if not answer.get("ok"):
            sys.exit("%s: %s" % (command, answer))
        return answer

    suffix = tag + ("en" if lang == "en-US" else "mk")
    ask("advance 1.5")
    ask("call MainMenu/CanvasMainMenu/GateParents ParentsGate Open")
    ask("advance 0.5")
    ask("screenshot " + os.path.join(out, "parents_gate_%s.png" % suffix))
    ask("call MainMenu/CanvasMainMenu/GateParents ParentsGate Cancel")
    ask("post ScreenToParents")
    ask("advance 2")
    ask("call ParentsPage ParentsPage ShowRange int 20")
    ask("advance 0.2")
    ask("screenshot " + os.path.join(out, "parents_page_%s.png" % suffix))
    ask("quit")
    game.wait()


def main():
    out = os.path.join(ROOT, "docs")
    for lang in ("en-US", "mk"):
        with tempfile.TemporaryDirectory() as data:
            history(os.path.join(data, "history.jsonl"))
            shoot(lang, data, out)
    print("docs/parents_gate_en.png docs/parents_gate_mk.png docs/parents_page_en.png docs/parents_page_mk.png")


if __name__ == "__main__":
    main()
