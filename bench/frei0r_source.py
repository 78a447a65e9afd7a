"""Times FFmpeg reading the frei0r source strobane through lavfi's
frei0r_src at 1080p24 (the leader's 264 frames to the null muxer) against
FFmpeg's own testsrc2 at the same size and rate, in interleaved rounds:
the source's default read-ahead workers, none (STROBANE_FREI0R_THREADS=0)
and the start-up alone (one frame). Prints the median wall seconds, the
range, peak memory and the same-round ratios to testsrc2.
Called by bench/frei0r-source."""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMES = 264
SOURCE = "frei0r_src=size=1920x1080:framerate=24:filter_name=strobane:filter_params=24"
TESTSRC = "testsrc2=size=1920x1080:rate=24"


def ffmpeg(graph, frames):
    return ["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", graph, "-frames:v", str(frames), "-f", "null",
            "-"]


def run(argv, env):
    """Wall seconds and peak resident MiB."""
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            raise RuntimeError(" ".join(argv) + " failed: " + errors.read().decode(errors="replace")[-2000:])
    return wall, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    base = dict(os.environ, FREI0R_PATH=os.path.join(ROOT, "build", "native", "bin"))
    base.pop("STROBANE_FREI0R_THREADS", None)
    cases = [("testsrc2", ffmpeg(TESTSRC, FRAMES), base),
             ("strobane, default workers", ffmpeg(SOURCE, FRAMES), base),
             ("strobane, no workers", ffmpeg(SOURCE, FRAMES), dict(base, STROBANE_FREI0R_THREADS="0")),
             ("start-up, testsrc2 (1 frame)", ffmpeg(TESTSRC, 1), base),
             ("start-up, strobane (1 frame)", ffmpeg(SOURCE, 1), base)]
    walls = {name: [] for name, _, _ in cases}
    for _ in range(args.rounds):
        for name, argv, env in cases:
            walls[name].append(run(argv, env))
    print(f"FFmpeg lavfi -> null, 1920x1080 at 24 fps, {FRAMES} frames; {args.rounds} rounds, load "
          f"{os.getloadavg()[0]:.1f}")
    print(f"{'source':32} {'median s':>9} {'min':>7} {'max':>7} {'peak MiB':>9} {'/testsrc2':>10} {'min':>6} "
          f"{'max':>6}")
    for name, _, _ in cases:
        w = [wall for wall, _ in walls[name]]
        yard = [wall for wall, _ in walls["start-up, testsrc2 (1 frame)" if name.startswith("start-up") else "testsrc2"]]
        ratios = [a / b for a, b in zip(w, yard)]
        print(f"{name:32} {statistics.median(w):9.3f} {min(w):7.3f} {max(w):7.3f} "
              f"{max(m for _, m in walls[name]):9.0f} {statistics.median(ratios):10.2f} {min(ratios):6.2f} "
              f"{max(ratios):6.2f}")


if __name__ == "__main__":
    main()
