"""Times melt rendering 264 frames of 1920x1080 at 24 fps to the null
consumer, from the producer strobane (with threads=1, drawing in MLT's
thread, and with its default read-ahead on threads of its own) and from
MLT's count producer, in interleaved rounds, one MLT rendering thread and
all; prints the median frames a second, the range, the same-round ratios
and the start-up of melt with one frame. Then the same over ten leaders in
a row (2640 frames, one MLT rendering thread), where melt's own start-up,
its 40 ms polling of the consumer and its teardown weigh a tenth as much.
Called by bench/editor-producer."""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMES = 264
RUN = 10  # leaders in a row for the sustained figures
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


def profile_601(scratch):
    """atsc_1080p_24 with MLT's colorspace set to 601, as a profile file."""
    path = os.path.join(scratch, "hd_601_24")
    with open(path, "w") as out:
        out.write("description=HD 1080p 24 fps, 601 colours\nframe_rate_num=24\nframe_rate_den=1\nwidth=1920\n"
                  "height=1080\nprogressive=1\nsample_aspect_num=1\nsample_aspect_den=1\n"
                  "display_aspect_num=16\ndisplay_aspect_den=9\ncolorspace=601\n")
    return path


def melt_prores(profile, producer, out, consumer=()):
    """melt to FFmpeg's fast ProRes encoder (422 HQ), every core."""
    return ["melt", "-quiet", "-profile", profile] + producer + [
        "-consumer", "avformat:" + out, "vcodec=prores", "vprofile=3", "pix_fmt=yuv422p10le", "an=1",
        f"real_time=-{CORES}", "terminate_on_pause=1"] + list(consumer)


def run(argv, env):
    start = time.monotonic()
    subprocess.run(argv, env=env, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def run_measured(argv, env):
    """Wall seconds and peak resident MiB."""
    start = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(" ".join(argv) + " failed")
    return time.monotonic() - start, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    env = staged_mlt(tempfile.mkdtemp(prefix="strobane-editor-bench-"))
    # The producer's own threads=1 draws every picture in MLT's rendering
    # thread; its default (one a core up to eight) and one a core draw ahead
    # on worker threads of its own while frames are asked in order.
    producers = [("strobane threads=1", ["strobane:", "threads=1"]),
                 (f"strobane threads=0 ({min(CORES, 8)})", ["strobane:"])]
    if CORES > 8:
        producers.append((f"strobane threads={CORES}", ["strobane:", f"threads={CORES}"]))
    producers.append(("count", ["count", f"out={FRAMES - 1}"]))
    cases = []
    for mlt_threads in (1, CORES):
        for name, producer in producers:
            cases.append((f"{name}, real_time=-{mlt_threads}", melt(producer, mlt_threads)))
    startups = (("strobane", ["strobane:", "out=0"]), ("count", ["count", "out=0"]),
                ("colour (melt alone)", ["colour:black", "out=0"]))
    for name, producer in startups:
        cases.append((f"start-up, {name}", melt(producer, 1)))
    sustained = [("strobane threads=1", ["strobane:", "threads=1"] * RUN),
                 (f"strobane threads=0 ({min(CORES, 8)})", ["strobane:"] * RUN),
                 ("count", ["count", f"out={RUN * FRAMES - 1}"])]
    for name, producer in sustained:
        cases.append((f"{RUN} leaders, {name}", melt(producer, 1)))
    # Exports: melt to ProRes at the HD profile (709) and at the same
    # profile edited to 601, against count, with peak memory.
    scratch = tempfile.mkdtemp(prefix="strobane-editor-export-")
    p601 = profile_601(scratch)
    exports = [("strobane, atsc_1080p_24 (709)", melt_prores("atsc_1080p_24", ["strobane:"], os.path.join(scratch, "s.mov"))),
               ("strobane, 601 profile", melt_prores(p601, ["strobane:"], os.path.join(scratch, "s601.mov"))),
               ("count, atsc_1080p_24 (709)", melt_prores("atsc_1080p_24", ["count", f"out={FRAMES - 1}"],
                                                          os.path.join(scratch, "c.mov"))),
               # A consumer asking 16-bit 4:2:2 pictures for the 10-bit encoder.
               ("strobane, 709, yuv422p16 asked", melt_prores("atsc_1080p_24", ["strobane:"],
                                                              os.path.join(scratch, "s16.mov"),
                                                              ["mlt_image_format=yuv422p16"])),
               ("count, 709, yuv422p16 asked", melt_prores("atsc_1080p_24", ["count", f"out={FRAMES - 1}"],
                                                           os.path.join(scratch, "c16.mov"),
                                                           ["mlt_image_format=yuv422p16"]))]
    walls = {name: [] for name, _ in cases}
    export_runs = {name: [] for name, _ in exports}
    for _ in range(args.rounds):
        for name, argv in cases:
            walls[name].append(run(argv, env))
        for name, argv in exports:
            export_runs[name].append(run_measured(argv, env))

    print(f"melt, 1920x1080 at 24 fps, {FRAMES} frames to the null consumer; {args.rounds} rounds, {CORES} cores")
    print("start-up, melt and one frame (median s): " + ", ".join(
        f"{name} {statistics.median(walls['start-up, ' + name]):.3f}" for name, _ in startups))
    startup = statistics.median(walls["start-up, strobane"])
    print(f"{'producer, MLT rendering threads':40} {'median s':>9} {'min':>7} {'max':>7} {'fps':>8} "
          f"{'fps past start-up':>18}")
    for name, _ in cases[:-len(startups) - len(sustained)]:
        w = walls[name]
        median = statistics.median(w)
        print(f"{name:40} {median:9.3f} {min(w):7.3f} {max(w):7.3f} {FRAMES / median:8.1f} "
              f"{(FRAMES - 1) / max(median - startup, 1e-6):18.1f}")
    print("\nsame-round ratio, fps of strobane / fps of count (median, min, max)")
    for mlt_threads in (1, CORES):
        count = walls[f"count, real_time=-{mlt_threads}"]
        for name, _ in producers[:-1]:
            ratios = [c / s for s, c in zip(walls[f"{name}, real_time=-{mlt_threads}"], count)]
            print(f"{name + ', real_time=-' + str(mlt_threads):40} {statistics.median(ratios):6.2f} "
                  f"{min(ratios):6.2f} {max(ratios):6.2f}")

    print(f"\nmelt -> ProRes 422 HQ (FFmpeg's prores), {FRAMES} frames, real_time=-{CORES}")
    print(f"{'producer, profile':40} {'median s':>9} {'min':>7} {'max':>7} {'peak MiB':>9} {'/count':>7} {'/601':>6}")
    on601 = [w for w, _ in export_runs["strobane, 601 profile"]]
    for name, _ in exports:
        # Against count asked for the same pictures.
        yard = "count, 709, yuv422p16 asked" if "yuv422p16" in name else "count, atsc_1080p_24 (709)"
        count = [w for w, _ in export_runs[yard]]
        w = [x for x, _ in export_runs[name]]
        peak = max(m for _, m in export_runs[name])
        print(f"{name:40} {statistics.median(w):9.3f} {min(w):7.3f} {max(w):7.3f} {peak:9.0f} "
              f"{statistics.median(a / b for a, b in zip(w, count)):7.2f} "
              f"{statistics.median(a / b for a, b in zip(w, on601)):6.2f}")

    print(f"\n{RUN} leaders in a row, {RUN * FRAMES} frames, real_time=-1")
    print(f"{'producer':40} {'median s':>9} {'min':>7} {'max':>7} {'fps':>8} {'x count':>8} {'min':>6} {'max':>6}")
    count = walls[f"{RUN} leaders, count"]
    for name, _ in sustained:
        w = walls[f"{RUN} leaders, {name}"]
        ratios = [c / s for s, c in zip(w, count)]
        print(f"{name:40} {statistics.median(w):9.3f} {min(w):7.3f} {max(w):7.3f} "
              f"{RUN * FRAMES / statistics.median(w):8.1f} {statistics.median(ratios):8.2f} "
              f"{min(ratios):6.2f} {max(ratios):6.2f}")


if __name__ == "__main__":
    main()
