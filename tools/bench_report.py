#!/usr/bin/env python3
"""The tables of `make bench`, read from the result folder the bench entries wrote.

    bench_report.py report OUT_DIR
        prints every table: frame pairs, plain loops beside the naive frame, the real
        program at its defaults, start-up, the picture comparison, instruction counts
        with each lever, and the targets.
    bench_report.py loop-row LOG LABEL SIZE THREADS
        one JSON row of a plain loop from its log: the swap counter's reports after the
        first two seconds, or else the loop's own count.

Figures only: it never fails on a number, and a missing result prints as such.
"""
import json
import os
import re
import statistics
import sys

SIZES = ("640x480", "1024x768", "1920x1080")

# What each lever of tests/bench/render_levers.h is, and why it is kept or dropped.
LEVERS = {
    "no-scene-list": ("scene replayed from a display list", "kept: pixel-identical"),
    "no-alpha-test": ("alpha test in the GL_SRC_ALPHA passes", "kept: pixel-identical"),
    "no-desk-last": ("desk drawn after the objects on it", "kept: pixel-identical but for depth ties"),
    "no-vapour-layer": ("vapour in the half-size layer", "kept: 51 to 55 dB, fine noise"),
    "try-backdrop-behind": ("backdrop only where the scene leaves background", "dropped: costs more"),
    "try-scene-nearest-level": ("scene textures from one mipmap level", "dropped: edges and grain in the difference"),
    "try-vapour-every-2": ("vapour layer redrawn every other frame", "dropped: the moving camera's puff outlines show"),
    "try-vapour-third": ("vapour layer at a third of the size", "dropped: newborn puffs' outlines show"),
}


def loop_row(log, label, size, threads):
    try:
        text = open(log, errors="replace").read()
    except OSError:
        text = ""
    row = {"program": label, "size": size, "threads": threads}
    counts = [tuple(float(x) for x in m) for m in
              re.findall(r"SWAPCOUNT t=([\d.]+) frames=(\d+) utime=([\d.]+) stime=([\d.]+)", text)]
    late = [c for c in counts if c[0] >= 2.0]
    if len(late) >= 2 and late[-1][1] > late[0][1]:
        a, b = late[0], late[-1]
        frames, seconds = b[1] - a[1], b[0] - a[0]
        cpu = b[2] + b[3] - a[2] - a[3]
        row.update(source="swapcount", fps=round(frames / seconds, 1), cpu_ms=round(1000 * cpu / frames, 2),
                   cores=round(cpu / seconds, 2))
    else:
        own = re.search(r'\{"mode".*\}', text)
        if own:
            d = json.loads(own.group(0))
            row.update(source="own count", fps=d["fps"], cpu_ms=d["cpu_ms"],
                       cores=round(d["fps"] * d["cpu_ms"] / 1000, 2))
        else:
            row.update(source="failed")
    return row


def lines(path):
    rows = []
    try:
        for line in open(path):
            try:
                rows.append(json.loads(line))
            except ValueError:
                pass
    except OSError:
        pass
    return rows


def pairs(out, name):
    res = {}
    try:
        data = json.load(open(os.path.join(out, name + ".json")))
    except (OSError, ValueError):
        return res
    for b in data.get("benchmarks", []):
        if "full_fps" in b:
            res["x".join(b["name"].split("/")[1:3])] = b
    return res


def instructions(path):
    try:
        for line in open(path):
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    except OSError:
        pass
    return None


def find(loops, program, size, threads="default"):
    for r in loops:
        if r["program"] == program and r["size"] == size and r["threads"] == threads and "fps" in r:
            return r
    return None


def cell(r):
    return f"{r['fps']:.0f} / {r['cpu_ms']:.1f}" if r else "-"


def report(out):
    print("Frame pairs (full frame alternating with an empty frame in one loop): frames/s, "
          "full-frame CPU ms")
    print(f"  {'':28s} " + "  ".join(f"{s:>16s}" for s in SIZES))
    for name in ("glx_default", "glx_2threads", "offscreen_default", "offscreen_2threads"):
        r = pairs(out, name)
        cells = [f"{r[s]['full_fps']:.0f} / {r[s].get('full_cpu_ms', 0):.1f}" if s in r else "-" for s in SIZES]
        print(f"  {name:28s} " + "  ".join(f"{c:>16s}" for c in cells))

    loops = lines(os.path.join(out, "loops.jsonl"))
    print()
    print("Plain loops in one batch, counted by swaps: frames/s / CPU ms per frame, all threads")
    print(f"  {'size':10s} {'threads':8s} {'empty':>12s} {'naive':>12s} {'ours exact':>12s} {'ours':>12s}"
          f" {'ours/naive CPU':>15s}")
    for size in SIZES:
        for threads in ("default", "2"):
            row = [find(loops, p, size, threads) for p in ("empty", "naive", "exact", "zenthor3d")]
            ratio = f"{row[3]['cpu_ms'] / row[1]['cpu_ms']:.2f}" if row[1] and row[3] else "-"
            print(f"  {size:10s} {threads:8s} " + " ".join(f"{cell(r):>12s}" for r in row) + f" {ratio:>15s}")

    print()
    print("The real program, zenthor3d -root, counted by swaps: frames/s, CPU ms per frame, cores busy")
    for size in SIZES[1:]:
        for label, threads, what in [("defaults", "default", "at its defaults (no options)"),
                                     ("uncapped", "default", "uncapped (--max-fps 0)")] + \
                [("defaults", t, f"defaults, LP_NUM_THREADS={t}") for t in ("1", "2", "3", "4", "6")]:
            r = find(loops, label, size, threads)
            if r:
                print(f"  {size:10s} {what:32s} {r['fps']:6.1f} frames/s {r['cpu_ms']:7.1f} ms "
                      f"{r.get('cores', 0):5.2f} cores")
            elif label == "defaults" and threads == "default":
                print(f"  {size:10s} {what:32s} (no result: needs the yardsticks' swap counter)")

    start = lines(os.path.join(out, "startup.jsonl"))
    empty = lines(os.path.join(out, "startup_empty.jsonl"))
    print()
    if start:
        med = lambda k: statistics.median(r[k] for r in start)
        print(f"Start-up (median of {len(start)}): LOADING... {med('loading_ms'):.1f} ms, first frame "
              f"{med('first_frame_ms'):.1f} ms, peak memory {med('peak_rss_mb'):.1f} MB; in main "
              f"{med('main_ms'):.1f} ms, pack read {med('pack_ms'):.1f} ms, window and GLX context "
              f"{med('context_ms'):.1f} ms")
    if empty:
        med = lambda k: statistics.median(r[k] for r in empty)
        print(f"Start-up with an empty pack: LOADING... {med('loading_ms'):.1f} ms, context "
              f"{med('context_ms'):.1f} ms, peak memory {med('peak_rss_mb'):.1f} MB")
    for name, what in (("linux_startup.jsonl", "zenthor3d /s"), ("linux_startup_gtk.jsonl", "zenthor3d /s, GTK preloaded")):
        runs = lines(os.path.join(out, name))
        if runs:
            med = lambda k: statistics.median(r[k] for r in runs)
            print(f"{what} (median of {len(runs)}): LOADING... {med('loading_ms'):.1f} ms, first frame "
                  f"{med('first_frame_ms'):.1f} ms, peak memory {med('peak_rss_mb'):.1f} MB")

    compare = lines(os.path.join(out, "compare.jsonl"))
    if compare:
        print()
        print("Savings against the exact drawing (1024x768): PSNR, largest channel difference")
        for r in compare:
            print(f"  frame at {r['time']} s, seed {r['seed']}: {r['psnr_db']:.2f} dB, {r['largest_difference']}")

    levers(out)
    targets(loops)


def levers(out):
    base = instructions(os.path.join(out, "frame_all.callgrind"))
    if base is None:
        return
    # The counted run draws two frames, so that savings made every other frame count.
    base /= 2
    print()
    print(f"Instructions per frame (callgrind, two fixed 1024x768 frames): {base / 1e6:.1f} M with the savings kept")
    exact = instructions(os.path.join(out, "frame_exact.callgrind"))
    if exact:
        print(f"  exact drawing: {exact / 2e6:.1f} M")
    print(f"  {'lever':50s} {'with it':>9s} {'without':>9s} {'gain':>7s}  verdict")
    for name in sorted(f[6:-10] for f in os.listdir(out) if f.startswith("frame_") and f.endswith(".callgrind")):
        if name in ("all", "exact"):
            continue
        n = instructions(os.path.join(out, f"frame_{name}.callgrind"))
        if n is None:
            continue
        n /= 2
        lever, reason = LEVERS.get(name, (name, ""))
        # "no-..." leaves a kept lever out; "try-..." adds one that is not kept.
        if name.startswith("no-"):
            with_it, without = base, n
        else:
            with_it, without = n, base
        gain = (without - with_it) / without * 100
        verdict = reason or ("kept" if name.startswith("no-") else "dropped")
        print(f"  {lever:50s} {with_it / 1e6:7.1f} M {without / 1e6:7.1f} M {gain:6.1f} %  {verdict}")


def targets(loops):
    print()
    print("Targets")
    def line(what, ok, figure):
        state = "-" if ok is None else ("met" if ok else "not met")
        print(f"  {what:66s} {state:8s} {figure}")
    d1 = find(loops, "defaults", "1024x768")
    line("defaults, 1024x768: at most one core busy, at least 28 frames/s",
         None if not d1 else d1["cores"] <= 1.0 and d1["fps"] >= 28,
         f"{d1['cores']:.2f} cores, {d1['fps']:.1f} frames/s" if d1 else "no result")
    d2 = find(loops, "defaults", "1920x1080")
    line("defaults, 1920x1080: at most two cores busy", None if not d2 else d2["cores"] <= 2.0,
         f"{d2['cores']:.2f} cores, {d2['fps']:.1f} frames/s" if d2 else "no result")
    ours, naive = find(loops, "zenthor3d", "1024x768"), find(loops, "naive", "1024x768")
    line("uncapped CPU per frame at most 0.85 of the naive frame's",
         None if not (ours and naive) else ours["cpu_ms"] <= 0.85 * naive["cpu_ms"],
         f"{ours['cpu_ms'] / naive['cpu_ms']:.2f} ({ours['cpu_ms']:.1f} against {naive['cpu_ms']:.1f} ms)"
         if ours and naive else "no result")
    ours2, naive2 = find(loops, "zenthor3d", "1024x768", "2"), find(loops, "naive", "1024x768", "2")
    line("LP_NUM_THREADS=2: at least 0.8 of the naive frame's rate",
         None if not (ours2 and naive2) else ours2["fps"] >= 0.8 * naive2["fps"],
         f"{ours2['fps'] / naive2['fps']:.2f} ({ours2['fps']:.1f} against {naive2['fps']:.1f} frames/s)"
         if ours2 and naive2 else "no result")


def main(argv):
    if len(argv) >= 3 and argv[1] == "report":
        report(argv[2])
        return 0
    if len(argv) >= 6 and argv[1] == "loop-row":
        print(json.dumps(loop_row(*argv[2:6])))
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
