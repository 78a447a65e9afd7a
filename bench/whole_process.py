"""Runs each command once a round, the rounds interleaved, and prints for
each its median wall time, range, peak memory and its ratio to the yardsticks
taken round by round. Called by bench/whole-process."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CORES = os.cpu_count() or 1


def strobane_cases(label, binary, scratch, uhd, new):
    """(name, argv, stdout file) for one build of the command."""
    s = ["render", "-q", "--rate", "30"]
    cases = []
    if new:
        cases += [
            (f"{label} null, 1 thread", [binary] + s + ["--null", "-j1"]),
            (f"{label} null, all threads", [binary] + s + ["--null"]),
            (f"{label} null=convert, 1 thread", [binary] + s + ["--null=convert", "-j1"]),
        ]
    cases += [
        (f"{label} Y4M to /dev/null, 1 thread", [binary] + s + ["-", "-j1"]),
        (f"{label} Y4M to /dev/null, all threads", [binary] + s + ["-"]),
        (f"{label} .mov, all threads", [binary] + s + [os.path.join(scratch, label + ".mov")]),
        (f"{label} .mov, 1 thread", [binary] + s + [os.path.join(scratch, label + "-1.mov"), "-j1"]),
        (f"{label} .wav", [binary] + ["render", "-q", os.path.join(scratch, label + ".wav")]),
    ]
    if new:
        # The default two-minute head at 24 fps, the leader alone at that
        # rate, and a copy of the finished head: writing its bytes is a floor.
        head = os.path.join(scratch, label + "-head.mov")
        cases += [
            (f"{label} head 1080p24 .mov, 2 min", [binary, "head", "-q", head]),
            (f"{label} leader 1080p24 .mov", [binary, "render", "-q", os.path.join(scratch, label + "-24.mov")]),
            (f"{label} cp of the head", ["sh", "-c", f"cp '{head}' '{head}.copy'"]),
        ]
    if uhd and new:
        cases.append((f"{label} null 2160p, 1 thread", [binary] + s + ["--null", "-j1", "--size", "uhd"]))
    if uhd:
        cases.append((f"{label} .mov 2160p, all threads", [binary] + s + ["--size", "uhd", os.path.join(scratch, label + "-uhd.mov")]))
    return cases


def distinct_raw(binary, scratch, size, name):
    """The leader's distinct frames (each frame unlike the one before),
    rendered once to ProRes and decoded once to raw yuv422p10le: the encoder
    floor's input."""
    mov = os.path.join(scratch, name + ".mov")
    subprocess.run([binary, "render", "-q", "--rate", "30", "--size", size, "-y", mov], check=True)
    width, height = (3840, 2160) if size == "uhd" else (1920, 1080)
    frame = width * height * 4
    # Outside the scratch folder, whose files each run removes before it.
    raw = os.path.join(tempfile.mkdtemp(prefix="strobane-floor-"), name + ".yuv")  # removed by main
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-nostdin", "-i", mov, "-f", "rawvideo", "-pix_fmt",
                                "yuv422p10le", "-"], stdout=subprocess.PIPE)
    previous, count = None, 0
    with open(raw, "wb") as out:
        while True:
            picture = decoder.stdout.read(frame)
            if len(picture) < frame:
                break
            if picture != previous:
                out.write(picture)
                count += 1
            previous = picture
    decoder.wait()
    os.remove(mov)
    return raw, f"{width}x{height}", count


def floor_case(label, raw, size, encoder, scratch):
    return (label, ["ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "rawvideo", "-pix_fmt", "yuv422p10le", "-s", size,
                    "-r", "30", "-i", raw, "-c:v", encoder, "-profile:v", "3", "-threads", "0",
                    os.path.join(scratch, "floor-" + encoder + ".mov")])


def peer_cases(scratch, uhd, floor):
    countdown = ("color=c=0xDADADA:s={size}:r=30:d=11,drawtext=fontfile=" + FONT +
                 ":text='%{{eif\\:11-t\\:d}}':fontsize={font}:x=(w-tw)/2:y=(h-th)/2")
    hd = countdown.format(size="1920x1080", font=600)
    cases = [
        ("Cairo floor", [floor]),
        ("MLT count -> null, 1 thread", ["melt", "-profile", "atsc_1080p_30", "count", "out=329", "-consumer", "null",
                                         "real_time=-1", "terminate_on_pause=1"]),
        ("MLT count -> null, all threads", ["melt", "-profile", "atsc_1080p_30", "count", "out=329", "-consumer", "null",
                                            f"real_time=-{CORES}", "terminate_on_pause=1"]),
        ("FFmpeg lavfi countdown -> null", ["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", hd, "-f", "null", "-"]),
    ]
    # Both of FFmpeg's ProRes encoders: strobane's .mov uses the fast one.
    for encoder in ("prores", "prores_ks"):
        cases.append((f"MLT count -> {encoder} .mov",
                      ["melt", "-profile", "atsc_1080p_30", "count", "out=329", "-consumer",
                       "avformat:" + os.path.join(scratch, f"mlt-{encoder}.mov"), f"vcodec={encoder}", "vprofile=3",
                       "pix_fmt=yuv422p10le", "acodec=pcm_s24le", f"real_time=-{CORES}", "terminate_on_pause=1"]))
        cases.append((f"FFmpeg lavfi countdown -> {encoder} .mov",
                       ["ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", hd, "-f", "lavfi", "-i",
                        "sine=f=1000:d=11", "-c:v", encoder, "-profile:v", "3", "-pix_fmt", "yuv422p10le",
                        "-c:a", "pcm_s24le", os.path.join(scratch, f"ffmpeg-{encoder}.mov")]))
    if uhd:
        cases.append(("Cairo floor 2160p", [floor, "3840x2160"]))
        cases.append(("MLT count 2160p -> null, 1 thread",
                      ["melt", "-profile", "uhd_2160p_30", "count", "out=329", "-consumer", "null", "real_time=-1",
                       "terminate_on_pause=1"]))
    return cases


def run(argv, scratch):
    """Wall seconds, CPU seconds and peak resident MiB of one run."""
    # Each run writes a new file: the last round's is removed first.
    for arg in argv:
        if arg.startswith(scratch) and os.path.isfile(arg):
            os.remove(arg)
    # Standard error to a file: a pipe nobody reads while the child runs
    # would stop a chatty command (melt prints its position all along).
    with open(os.devnull, "wb") as sink, tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        child = subprocess.Popen(argv, stdout=sink, stderr=errors, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            raise RuntimeError(f"{' '.join(argv)} failed: {errors.read().decode(errors='replace').strip()[-2000:]}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--baseline", help="a checkout whose build/native holds an earlier strobane")
    parser.add_argument("--quick", action="store_true", help="leave out the baseline's 1-thread .mov run")
    parser.add_argument("--uhd", action="store_true", help="add the 2160p figures")
    args = parser.parse_args()

    bin_dir = os.path.join(ROOT, "build", "native", "bin")
    scratch = tempfile.mkdtemp(prefix="strobane-bench-")
    cases = strobane_cases("strobane", os.path.join(bin_dir, "strobane"), scratch, args.uhd, True)
    if args.baseline:
        cases += strobane_cases("baseline", os.path.join(args.baseline, "build", "native", "bin", "strobane"),
                                scratch, args.uhd, False)
    cases += peer_cases(scratch, args.uhd, os.path.join(bin_dir, "drawing_floor"))
    # The encoder's floor: FFmpeg's prores on every core, encoding only the
    # leader's distinct frames, read raw (from the page cache once warm).
    floors, raws = {}, []
    for size, suffix in [("hd", "")] + ([("uhd", " 2160p")] if args.uhd else []):
        raw, dims, count = distinct_raw(os.path.join(bin_dir, "strobane"), scratch, size, "distinct-" + size)
        raws.append(raw)
        floors[suffix] = f"encoder floor{suffix} ({count} distinct frames)"
        cases.append(floor_case(floors[suffix], raw, dims, "prores", scratch))
    if args.quick:
        cases = [c for c in cases if c[0] != "baseline .mov, 1 thread"]

    results = {name: [] for name, _ in cases}
    try:
        for round_index in range(args.rounds):
            for name, argv in cases:
                results[name].append(run(argv, scratch))
            print(f"round {round_index + 1} of {args.rounds} done", file=sys.stderr)
    finally:
        # The raw frames are gigabytes at 2160p.
        for path in raws:
            shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)
    load = open("/proc/loadavg").read().split()[:3]

    def walls(name):
        return [r[0] for r in results[name]]

    print(f"1920x1080 at 30 fps, 330 frames unless said; {args.rounds} rounds, {CORES} cores; "
          f"load average at the end {' '.join(load)}")
    print(f"{'command':44} {'median s':>9} {'min':>7} {'max':>7} {'cpu s':>7} {'peak MiB':>9} "
          f"{'/floor':>7} {'MLT/this':>9}")
    yard_floor, yard_mlt = "Cairo floor", "MLT count -> null, 1 thread"
    for name, _ in cases:
        w = walls(name)
        floor = statistics.median(a / b for a, b in zip(w, walls(yard_floor)))
        mlt = statistics.median(b / a for a, b in zip(w, walls(yard_mlt)))
        cpu = statistics.median(r[1] for r in results[name])
        peak = max(r[2] for r in results[name])
        print(f"{name:44} {statistics.median(w):9.3f} {min(w):7.3f} {max(w):7.3f} {cpu:7.2f} {peak:9.0f} "
              f"{floor:7.2f} {mlt:9.2f}")
    pairs = [("strobane .mov, all threads", floors[""]),
             ("strobane .mov 2160p, all threads", floors.get(" 2160p", "")),
             ("strobane .mov, all threads", "FFmpeg lavfi countdown -> prores .mov"),
             ("strobane .mov, all threads", "FFmpeg lavfi countdown -> prores_ks .mov"),
             ("strobane .mov, all threads", "MLT count -> prores .mov"),
             ("strobane .mov, all threads", "MLT count -> prores_ks .mov"),
             ("strobane null 2160p, 1 thread", "Cairo floor 2160p"),
             ("strobane null 2160p, 1 thread", "MLT count 2160p -> null, 1 thread")]
    if args.baseline:
        pairs += [("baseline .mov, all threads", floors[""]),
                  ("baseline .mov 2160p, all threads", floors.get(" 2160p", ""))]
        pairs += [(n.replace("baseline", "strobane"), n) for n, _ in cases if n.startswith("baseline")]
    head, leader, copy = ("strobane head 1080p24 .mov, 2 min", "strobane leader 1080p24 .mov",
                          "strobane cp of the head")
    if head in results:
        # The head's goal: at most 1.5 x the leader alone plus one copy of its bytes.
        ratios = [h / (1.5 * l + c) for h, l, c in zip(walls(head), walls(leader), walls(copy))]
        print(f"\nhead / (1.5 x leader + cp): {statistics.median(ratios):.3f} "
              f"(min {min(ratios):.3f}, max {max(ratios):.3f}; at most 1 meets the goal)")
    print("\nsame-round ratios (median of the rounds' A/B, then min and max); the encoder floor is FFmpeg's prores, "
          "-threads 0, on the leader's distinct frames decoded once to raw")
    for a, b in pairs:
        if a in results and b in results:
            ratios = [x / y for x, y in zip(walls(a), walls(b))]
            print(f"{a:38} / {b:40} {statistics.median(ratios):6.3f} {min(ratios):6.3f} {max(ratios):6.3f}")


if __name__ == "__main__":
    main()
