#!/usr/bin/env python3
"""The window benchmark's table: medians per program, and each Sky Sums build's ratio to the best
peer (lower is better for every figure).

    table.py RESULTS "PEERS" "SKYSUMS_NAMES"
"""
import statistics
import sys

FIGURES = [
    # title, run kind, field, scale, unit
    ("launch to first mapped window", "menu", "mapped_s", 1, "s"),
    ("launch to first non-blank frame", "menu", "picture_s", 1, "s"),
    ("peak RSS at the menu after 10 s", "menu", "hwm1_kb", 1 / 1024, "MB"),
    ("CPU at the idle menu, 10 s", "menu", "cpu_pct", 1, "%"),
    ("peak RSS in a level (at 60 s)", "level", "hwm2_kb", 1 / 1024, "MB"),
    ("CPU in a level, 50-60 s", "level", "cpu_pct", 1, "%"),
]


def read(path):
    values = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) < 3:
                continue
            program, kind = words[0], words[1]
            for word in words[2:]:
                key, _, value = word.partition("=")
                try:
                    number = float(value)
                except ValueError:
                    continue
                if number >= 0:
                    values.setdefault((program, kind, key), []).append(number)
    return values


def main():
    values = read(sys.argv[1])
    peers = sys.argv[2].split()
    ours = sys.argv[3].split()

    def median(program, kind, field, scale):
        got = values.get((program, kind, field))
        return statistics.median(got) * scale if got else None

    def shown(v, unit):
        if v is None:
            return "—"
        return f"{v:.3f} {unit}" if unit == "s" else f"{v:.1f} {unit}" if unit == "MB" else f"{v:.2f} {unit}"

    header = ["figure (median)"] + peers + ours + [f"{name} / best peer" for name in ours]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for title, kind, field, scale, unit in FIGURES:
        row = [title]
        peer_values = [median(p, kind, field, scale) for p in peers]
        row += [shown(v, unit) for v in peer_values]
        our_values = [median(n, kind, field, scale) for n in ours]
        row += [shown(v, unit) for v in our_values]
        known = [v for v in peer_values if v is not None]
        best = min(known) if known else None
        for v in our_values:
            row.append("—" if v is None or not best else f"{v / best:.2f}×")
        print("| " + " | ".join(row) + " |")
    counts = {p: len(values.get((p, "menu", "mapped_s"), [])) for p in peers + ours}
    print("\nruns with a mapped window: " + ", ".join(f"{p} {n}" for p, n in counts.items()))


if __name__ == "__main__":
    main()
