#!/usr/bin/env python3
"""Mutation pass: does the test suite notice small deliberate faults?

Applies one mutation at a time to the C++ sources of a folder (a comparison flipped, a boundary
moved, a statement dropped, a constant changed, a condition negated), rebuilds that folder's test
program, runs it, and restores the file. A mutant that builds and passes every test "survives":
either a real gap in the tests, or a change that cannot be told apart from the original.

  tools/mutate.py game/core                        # every mutant of the folder
  tools/mutate.py game/task --limit 40 --seed 3    # a seeded sample
  tools/mutate.py engine/services --file engine/services/storage_service.cpp

The build folder is build/test (configured by tools/test). Survivors are printed as
file:line, the mutation, and the changed line; --json FILE writes them for later comparison.
Mutated files are always restored, also on Ctrl-C.
"""
import argparse
import json
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# folder -> the test program that covers it
TEST_PROGRAMS = {
    "game/core": "test_game_core",
    "game/task": "test_game_task",
    "engine/services": "test_engine_services",
    "engine/runtime": "test_engine_runtime",
}

# Each operator: name, pattern, replacement. Applied to one match at a time.
OPERATORS = [
    ("< to <=", re.compile(r"(?<![<\-])<(?![<=])(?=\s)"), "<="),
    ("<= to <", re.compile(r"<="), "<"),
    ("> to >=", re.compile(r"(?<![>\-])>(?![>=])(?=\s)"), ">="),
    (">= to >", re.compile(r">="), ">"),
    ("== to !=", re.compile(r"=="), "!="),
    ("!= to ==", re.compile(r"!="), "=="),
    ("&& to ||", re.compile(r"&&"), "||"),
    ("|| to &&", re.compile(r"\|\|"), "&&"),
    ("true to false", re.compile(r"\btrue\b"), "false"),
    ("false to true", re.compile(r"\bfalse\b"), "true"),
    ("+ to -", re.compile(r"(?<=\s)\+(?=\s)"), "-"),
    ("- to +", re.compile(r"(?<=\s)-(?=\s)"), "+"),
    ("constant + 1", re.compile(r"(?<![\w.])(\d+)(?![\w.])"), None),  # handled specially
    ("if (c) to if (!(c))", re.compile(r"\bif \("), "if (!"),
]


def strip_line_comment(line):
    i = line.find("//")
    return line if i < 0 else line[:i]


def is_code_line(line):
    s = line.strip()
    if not s or s.startswith(("//", "#", "*", "/*")):
        return False
    if s.startswith(("namespace", "using ", "static_assert", "template")):
        return False
    if '"' in s and s.count('"') >= 2 and re.fullmatch(r'.*"[^"]*".*', s) and len(s) > 150:
        return False
    return True


def mutants_of(path):
    """Yields (line number, operator name, new line) for every mutation of the file."""
    with open(path) as f:
        lines = f.readlines()
    for i, line in enumerate(lines):
        if not is_code_line(line):
            continue
        code = strip_line_comment(line)
        # Do not mutate inside string literals.
        spans = [m.span() for m in re.finditer(r'"(?:\\.|[^"\\])*"', code)]

        def in_string(pos):
            return any(a <= pos < b for a, b in spans)

        for name, pattern, repl in OPERATORS:
            for m in pattern.finditer(code):
                if in_string(m.start()):
                    continue
                if name == "constant + 1":
                    value = int(m.group(1))
                    new = code[: m.start()] + str(value + 1) + code[m.end():]
                elif name == "if (c) to if (!(c))":
                    # negate the whole condition: find its closing parenthesis
                    depth, j = 0, m.end() - 1
                    while j < len(code):
                        if code[j] == "(":
                            depth += 1
                        elif code[j] == ")":
                            depth -= 1
                            if depth == 0:
                                break
                        j += 1
                    if j >= len(code):
                        continue
                    new = code[: m.end() - 1] + "(!(" + code[m.end(): j] + "))" + code[j + 1:]
                else:
                    new = code[: m.start()] + repl + code[m.end():]
                yield i, name, new + line[len(code):]
        # Dropping a statement: a line that is a whole call or assignment ending in ';'.
        s = code.strip()
        if s.endswith(";") and not s.startswith(("return", "break", "continue", "case", "default", "}")) \
                and "{" not in s and "}" not in s and not re.match(r"^[\w:<>,\s*&]+\s+\w+\s*(=.*)?;$", s) \
                and ("(" in s or "=" in s or "++" in s or "--" in s):
            indent = line[: len(line) - len(line.lstrip())]
            yield i, "drop statement", indent + ";  // dropped\n"


def run(cmd, timeout):
    try:
        p = subprocess.run(cmd, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                           env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                                    SDL_RENDER_DRIVER="software"))
        return p.returncode, p.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return "timeout", ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("folder", choices=sorted(TEST_PROGRAMS))
    ap.add_argument("--file", action="append", help="only these files (repeatable)")
    ap.add_argument("--limit", type=int, default=0, help="a random sample of this many mutants")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    ap.add_argument("--jobs", default=os.environ.get("SKYSUMS_JOBS", "4"))
    ap.add_argument("--json", help="write the survivors here")
    ap.add_argument("--also", action="append", default=[],
                    help="another test program a survivor must also pass (e.g. test_scenes); repeatable")
    ap.add_argument("--replay", help="run again only the survivors a --json file recorded (found by their mutated "
                                     "line, so they are found after the code around them moved)")
    args = ap.parse_args()

    target = TEST_PROGRAMS[args.folder]
    files = args.file or sorted(
        os.path.join(args.folder, f) for f in os.listdir(os.path.join(ROOT, args.folder)) if f.endswith(".cpp"))
    mutants = [(f, i, name, new) for f in files for (i, name, new) in mutants_of(os.path.join(ROOT, f))]
    if args.replay:
        with open(args.replay) as fh:
            wanted = [(w["file"], w["mutation"], w["code"], w.get("original", "")) for w in json.load(fh)["survivors"]]

        def original_line(m):
            with open(os.path.join(ROOT, m[0])) as fh:
                return fh.read().splitlines()[m[1]].strip()

        # A mutant is the same one when its file's name, its kind, the line it made and the line
        # it came from all match (dropped statements all read alike: the original tells them apart).
        by_key = {}
        for m in mutants:
            by_key.setdefault((os.path.basename(m[0]), m[2], m[3].strip(), original_line(m)), m)
        replayed, lost = [], []
        for f, name, code, orig in wanted:
            m = by_key.get((os.path.basename(f), name, code, orig))
            (replayed if m else lost).append(m or (f, name, orig or code))
        for f, name, code in lost:
            print(f"mutate: {f} {name}: the line `{code}` is gone; not replayed")
        mutants = sorted(set(replayed))
    elif args.limit and args.limit < len(mutants):
        mutants = random.Random(args.seed).sample(mutants, args.limit)
        mutants.sort()

    build = ["cmake", "--build", args.build, "--target", target, *args.also, "-j", str(args.jobs)]
    code, out = run(build, 1800)
    if code != 0:
        sys.exit("mutate: the unmutated build fails:\n" + out[-3000:])
    test = [os.path.join(args.build, "tests", target), "--gtest_brief=1"]
    started = time.time()
    code, out = run(test, 600)
    if code != 0:
        sys.exit("mutate: the unmutated tests fail:\n" + out[-3000:])
    baseline = time.time() - started

    original = {}

    def restore(*_):
        for path, text in original.items():
            with open(path, "w") as f:
                f.write(text)
        original.clear()

    signal.signal(signal.SIGINT, lambda *a: (restore(), sys.exit(130)))
    signal.signal(signal.SIGTERM, lambda *a: (restore(), sys.exit(143)))

    survivors, killed, not_built = [], 0, 0
    print(f"mutate: {len(mutants)} mutants of {args.folder}, tested by {' and '.join([target, *args.also])}",
          flush=True)
    for n, (f, i, name, new) in enumerate(mutants, 1):
        path = os.path.join(ROOT, f)
        with open(path) as fh:
            text = fh.read()
        lines = text.splitlines(keepends=True)
        original[path] = text
        lines[i] = new
        try:
            with open(path, "w") as fh:
                fh.write("".join(lines))
            # keep the mtime moving so the build always sees the change
            code, out = run(build, 900)
            if code != 0:
                not_built += 1
                verdict = "does not build"
            else:
                code, out = run(test, max(60, baseline * 10))
                for extra in args.also if code == 0 else []:
                    code, out = run([os.path.join(args.build, "tests", extra), "--gtest_brief=1"], 900)
                    if code != 0:
                        break
                if code == 0:
                    survivors.append({"file": f, "line": i + 1, "mutation": name, "code": new.strip(),
                                      "original": text.splitlines()[i].strip()})
                    verdict = "SURVIVED"
                else:
                    killed += 1
                    verdict = "killed" if code != "timeout" else "killed (timeout)"
        finally:
            restore()
        print(f"[{n}/{len(mutants)}] {f}:{i + 1} {name}: {verdict}", flush=True)
    # rebuild the original so the build folder matches the sources again
    run(build, 1800)

    print(f"\nmutate: {killed} killed, {len(survivors)} survived, {not_built} did not build")
    for s in survivors:
        print(f"  {s['file']}:{s['line']}  {s['mutation']}:  {s['code']}")
    if args.json:
        with open(args.json, "w") as fh:
            json.dump({"folder": args.folder, "killed": killed, "not_built": not_built, "survivors": survivors}, fh,
                      indent=1)


if __name__ == "__main__":
    main()
