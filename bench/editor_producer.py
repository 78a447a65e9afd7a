"""Times melt rendering 264 frames of 1920x1080 at 24 fps to the null
consumer, from the producer strobane and from MLT's count producer, in
interleaved rounds, one rendering thread and all; prints the median frames a
second, the range and the same-round ratio. Called by bench/editor-producer."""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMES = 264
CORES = os.cpu_count() or 1


def staged_mlt(scratch):
    """MLT's module and data folders with the build's module added."""
    def pkg(variable):
        return subprocess.check_output(["pkg-config", "--variable=" + variable, "mlt-framework-7"], text=True).strip()
    modules, data = os.path.join(scratch, "modules"), os.path.join(scratch, "data")
    for folder, source in ((modules, pkg("moduledir")), (data, pkg("mltdatadir"))):
        os.makedirs(folder)
        for name in os.listdir(source):
            if name not in ("libmltstrobane.so", "strobane"):
                os.symlink(os.path.join(source, name), os.path.join(folder, name))
    build = os.path.join(ROOT, "build", "native")
    os.symlink(os.path.join(build, "bin", "libmltstrobane.so"), os.path.join(modules, "libmltstrobane.so"))
    os.symlink(os.path.join(build, "mlt-data", "strobane"), os.path.join(data, "strobane"))
    return dict(os.environ, MLT_REPOSITORY=modules, MLT_DATA=data)


def melt(producer, threads):
    return ["melt", "-quiet", "-profile", "atsc_1080p_24"] + producer + [
        "-consumer", "null", f"real_time=-{threads}", "terminate_on_pause=1"]


def run(argv, env):
    start = time.monotonic()
    subprocess.run(argv, env=env, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    env = staged_mlt(tempfile.mkdtemp(prefix="strobane-editor-bench-"))
    cases = []
    for threads in (1, CORES):
        label = "1 thread" if threads == 1 else f"{threads} threads"
        cases.append((f"strobane, {label}", melt(["strobane:"], threads)))
        cases.append((f"count, {label}", melt(["count", f"out={FRAMES - 1}"], threads)))
    cases.append(("start-up (strobane, 1 frame)", melt(["strobane:", "out=0"], 1)))
    walls = {name: [] for name, _ in cases}
    for _ in range(args.rounds):
        for name, argv in cases:
            walls[name].append(run(argv, env))

    startup = statistics.median(walls["start-up (strobane, 1 frame)"])
    print(f"melt, 1920x1080 at 24 fps, {FRAMES} frames to the null consumer; {args.rounds} rounds, {CORES} cores")
    print(f"start-up of melt and one frame: {startup:.3f} s (median)")
    print(f"{'producer':24} {'median s':>9} {'min':>7} {'max':>7} {'fps':>8} {'fps past start-up':>18}")
    for name, _ in cases[:-1]:
        w = walls[name]
        median = statistics.median(w)
        print(f"{name:24} {median:9.3f} {min(w):7.3f} {max(w):7.3f} {FRAMES / median:8.1f} "
              f"{(FRAMES - 1) / max(median - startup, 1e-6):18.1f}")
    print("\nsame-round ratio, fps of strobane / fps of count (median, min, max)")
    for label in ("1 thread", f"{CORES} threads"):
        ratios = [c / s for s, c in zip(walls[f"strobane, {label}"], walls[f"count, {label}"])]
        print(f"{label:24} {statistics.median(ratios):6.2f} {min(ratios):6.2f} {max(ratios):6.2f}")


if __name__ == "__main__":
    main()
