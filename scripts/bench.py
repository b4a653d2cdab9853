#!/usr/bin/env python3
"""make bench: every figure with its goal, measured side by side in one run.

1. CPU work per frame of every screen and modal on data at capacity, counted in instructions by
   callgrind (deterministic), split into the program's own work and raylib's, beside a floor frame
   that only clears and presents the canvas. raylib here is the headless build (its software
   renderer rasterises on the CPU, so its share includes what a GPU would do).
2. Start-up to the first presented frame with full data, against a minimal raylib program opening
   the same window (under a private Xvfb).
3. Each save at capacity against one write of the same bytes the same safe way; one safe save
   against the frame budget; the History view's reading of a 100,000-line log against its 100 ms;
   ten years of daily use (500,000 changes, 64 routines): the History view opening in each range, a
   routine's page and the Achievements page, each with its first frame, against 100 ms each, and the
   achievements judged again after one more change against a frame.
4. The tidy-up against the quadratic de-duplication.
5. The program's CPU time over 10 s idle on the Stats tab against 10 s with the pointer moving across
   the sidebar (every frame drawn), in one run under a private Xvfb.
6. kestovar --import of a ten-year Loop Habit Tracker backup with 20 habits (about 50,000 check-ins),
   and kestovar --export of ten years of use (those routines, every list at capacity and a log of
   100,000 changes), each against its 1 s, as the whole command takes from start to exit.
7. In a real window under a private Xvfb (its software GL): a frame of the quest list at 2880 x 1920
   drawn at the window's resolution against the same frame drawn as a 900 x 600 texture stretched into
   it, as earlier versions drew it; the first frame that shows a Japanese name (fontconfig asked, the
   font opened, its glyphs made) against the same frame later; the memory 2,000 CJK glyphs take.

    scripts/bench.py BUILD_BENCH_DIR
"""
import concurrent.futures
import os
import random
import re
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from callgrind_split import split  # noqa: E402

FRAMES = 3
OWN_GOAL = 500_000
results = []  # (figure, value, goal, met)


def result(figure, value, goal, met):
    results.append((figure, value, goal, met))
    print(f"{figure}: {value} (goal: {goal}) {'met' if met else 'MISSED'}", flush=True)


def profile(bench, fixture, scenario, work):
    run = os.path.join(work, scenario)
    shutil.copytree(fixture, run)
    out = os.path.join(work, scenario + ".cg")
    subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=BenchFrames", "--collect-atstart=no",
                    "--compress-strings=no", "--compress-pos=no", "--callgrind-out-file=" + out,
                    bench, scenario, str(FRAMES), run],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    _, raylib, own = split(out)
    return scenario, own / FRAMES, raylib / FRAMES


def frames(build, fixture, work):
    bench = os.path.join(build, "bench", "kv_bench_frames")
    names = subprocess.run([bench, "list"], capture_output=True, text=True, check=True).stdout.split()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        rows = list(pool.map(lambda n: profile(bench, fixture, n, work), names))
    by = {name: (own, ray) for name, own, ray in rows}
    floor = by["floor"][1]
    print(f"\n{'screen or modal':<18}{'own instr/frame':>18}{'raylib instr/frame':>22}{'raylib vs floor':>18}")
    print(f"{'floor':<18}{by['floor'][0]:>18,.0f}{floor:>22,.0f}{1:>17.2f}x")
    for name, own, ray in rows:
        if name != "floor":
            print(f"{name:<18}{own:>18,.0f}{ray:>22,.0f}{ray / floor:>17.2f}x")
    print()
    worst = max((own, name) for name, own, _ in rows if name != "floor")
    result("program's own work per frame, worst screen or modal (" + worst[1] + ", lists at capacity)",
           f"{worst[0]:,.0f} instructions", f"at most {OWN_GOAL:,} on every screen", worst[0] <= OWN_GOAL)
    many, few = by["quests"][1], by["quests_few"][1]
    result("raylib's work for the quest list with 200 quests against 6 (rows outside the clip are skipped)",
           f"{many / few:.3f}x", "at most 1.05x", many / few <= 1.05)


def start_xvfb(work, screen="1600x1000"):
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen + "x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        env = dict(os.environ, DISPLAY=":" + f.readline().strip())
    # The program's window opens at its default size, whatever this machine's last window was.
    env["XDG_STATE_HOME"] = tempfile.mkdtemp(prefix="state.", dir=work)
    return xvfb, env


def startup(build, fixture, work, runs=15):
    if not shutil.which("Xvfb"):
        print("start-up: Xvfb is missing, not measured")
        return
    xvfb, env = start_xvfb(work)
    try:
        progs = {"kestovar": os.path.join(build, "bench", "kv_bench_startup"),
                 "minimal": os.path.join(build, "bench", "kv_bench_minimal")}
        times = {k: [] for k in progs}
        data = os.path.join(work, "startup")
        shutil.copytree(fixture, data)
        for i in range(runs + 1):
            for name, prog in progs.items():
                t0 = time.perf_counter()
                subprocess.run([prog], cwd=data, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, check=True)
                if i:  # the first round warms the caches
                    times[name].append((time.perf_counter() - t0) * 1000)
        ours, base = statistics.median(times["kestovar"]), statistics.median(times["minimal"])
        result("start-up to the first presented frame with full data, against a minimal raylib program",
               f"{ours / base:.2f}x ({ours:.0f} ms against {base:.0f} ms, median of {runs})", "at most 1.2x",
               ours / base <= 1.2)
        # The font behind the pixel font, opened by a first frame that measures a name the pixel font lacks.
        anyl, plain, atlas = [], [], None
        for i in range(runs + 1):
            for sample, args in ((plain, []), (anyl, ["any-language"])):
                t0 = time.perf_counter()
                out = subprocess.run([progs["kestovar"], *args], cwd=data, env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, text=True, check=True).stdout
                if i:
                    sample.append((time.perf_counter() - t0) * 1000)
                # raylib's own log lines (its font warnings) share stdout: the figures are the line of two numbers
                for line in out.splitlines() if args else []:
                    if re.fullmatch(r"\d+ \d+", line.strip()):
                        atlas = [int(v) for v in line.split()]
        extra = statistics.median(anyl) - statistics.median(plain)
        result("start-up when the first frame measures text the pixel font lacks (the built-in font behind it "
               "opened), against one that does not", f"{extra:+.1f} ms (median of {runs})", "at most 15 ms more",
               extra <= 15)
        if atlas:
            result("the glyph atlas after the first frame at 1440 x 960", f"{atlas[0] / 1048576:.2f} MiB for "
                   f"{atlas[1]} glyphs", "at most 4 MiB", atlas[0] <= 4 << 20)
    finally:
        xvfb.terminate()
        xvfb.wait()


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def idle_cpu(build, fixture, work, seconds=10):
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("idle CPU: Xvfb or xdotool is missing, not measured")
        return
    data = os.path.join(work, "idle")
    shutil.copytree(fixture, data)
    program = os.path.join(build, "kestovar")
    mode = subprocess.run([program, "--version"], capture_output=True, text=True).stdout.strip().splitlines()[-1]
    xvfb, env = start_xvfb(work)
    app = subprocess.Popen([program, "--data", data], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^Kestovar "], env=env, capture_output=True,
                             text=True, timeout=30).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=env, check=True)
        geo = dict(line.split("=", 1) for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True, text=True).stdout.split())
        x, y, s = int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]) / 900
        time.sleep(2)  # start-up and its first frames
        t0 = cpu_ticks(app.pid)
        time.sleep(seconds)
        idle = cpu_ticks(app.pid) - t0

        # Up and down the sidebar rows, a move every 16 ms: every frame has new input.
        steps = int(seconds / 0.016)
        moves = []
        for i in range(steps):
            cy = 120 + (i * 7) % 456
            cx = 20 + (i * 13) % 160
            moves += ["mousemove", str(x + int(cx * s)), str(y + int(cy * s)), "sleep", "0.016"]
        t0 = cpu_ticks(app.pid)
        subprocess.run(["xdotool", *moves], env=env, check=True)
        busy = cpu_ticks(app.pid) - t0
    finally:
        app.kill()
        app.wait()
        xvfb.terminate()
        xvfb.wait()
    ratio = idle / busy if busy else float("inf")
    result(f"CPU time idle on the Stats tab against the pointer moving across the sidebar, {seconds} s each",
           f"{ratio:.3f}x ({idle} ticks against {busy}; {mode})", "at most 0.05x", ratio <= 0.05)


def window(build, fixture, work, size=(2880, 1920), rounds=5, frames=20):
    if not shutil.which("Xvfb"):
        print("window figures: Xvfb is missing, not measured")
        return
    xvfb, env = start_xvfb(work, f"{size[0] + 40}x{size[1] + 40}")
    prog = os.path.join(build, "bench", "kv_bench_window")

    def run(*args):
        data = os.path.join(work, "window-" + args[0])
        shutil.copytree(fixture, data)
        out = subprocess.run([prog, *args], cwd=data, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True)
        lines = [ln for ln in out.stdout.splitlines() if re.fullmatch(r"[-0-9. ]+", ln.strip())]
        if out.returncode != 0 or not lines:
            print(f"window figures ({args[0]}): not measured: {out.stderr.strip()[-200:]}")
            return None
        return [float(v) for v in lines[-1].split()]

    try:
        got = run("frames", str(size[0]), str(size[1]), str(rounds), str(frames))
        if got:
            sharp, stretched = got
            result(f"CPU time of a frame of the quest list at {size[0]} x {size[1]} drawn at the window's resolution, "
                   "against the stretched 900 x 600 canvas of earlier versions (software GL, same run)",
                   f"{sharp / stretched:.2f}x ({sharp:.1f} ms against {stretched:.1f} ms, median of {rounds} rounds)",
                   "at most 1.25x", sharp / stretched <= 1.25)
        got = run("first-cjk")
        if got:
            first, later = got
            result("the first frame that shows a Japanese name (fontconfig asked, the font opened, the glyphs "
                   "made), against the same frame later", f"{first - later:+.1f} ms ({first:.1f} ms against "
                   f"{later:.1f} ms)", "at most 20 ms more", first - later <= 20)
        got = run("cjk-memory", "2000")
        if got:
            atlas, glyphs, rss = got
            print(f"2,000 CJK glyphs at 1440 x 960: {atlas / 1048576:.2f} MiB of glyph atlas for {glyphs:.0f} glyphs; "
                  f"the process's own memory grew by {rss / 1048576:.2f} MiB (the atlas as the GL keeps it, FreeType's)")
    finally:
        xvfb.terminate()
        xvfb.wait()


def io(build, fixture, work):
    data = os.path.join(work, "io")
    shutil.copytree(fixture, data)
    shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
    tmpfs = tempfile.mkdtemp(prefix="kvbench.", dir=shm)
    try:
        out = subprocess.run([os.path.join(build, "bench", "kv_bench_io"), data, tmpfs], capture_output=True,
                             text=True, check=True).stdout
    finally:
        shutil.rmtree(tmpfs, ignore_errors=True)
    for line in out.splitlines():
        parts = line.split("\t")
        if parts[0] == "RESULT":
            result(parts[1], parts[2], parts[3], parts[4] == "1")
        elif parts[0] == "INFO":
            print(parts[1])


def opening(build, fixture, work):
    data = os.path.join(work, "open")
    shutil.copytree(fixture, data)
    out = subprocess.run([os.path.join(build, "bench", "kv_bench_frames"), "open", data], capture_output=True,
                         text=True, stdin=subprocess.DEVNULL, check=True).stdout
    for line in out.splitlines():
        parts = line.split("\t")
        if parts[0] == "RESULT":
            result(parts[1], parts[2], parts[3], parts[4] == "1")


def loop_backup(path, habits=20, years=10):
    """A Loop backup at schema 25: each habit checked on about seven days in ten, with skips and Loop's own
    YES_AUTO fill-ins among them."""
    rng = random.Random(7)
    db = sqlite3.connect(path)
    db.executescript("""
        create table Habits (id integer primary key autoincrement, archived integer, color integer,
            description text, freq_den integer, freq_num integer, highlight integer, name text, position integer,
            reminder_hour integer, reminder_min integer, reminder_days integer not null default 127,
            type integer not null default 0, target_type integer not null default 0,
            target_value real not null default 0, unit text not null default "", question text, uuid text);
        create table Repetitions (id integer primary key autoincrement, habit integer not null,
            timestamp integer not null, value integer not null, notes text);
        create unique index idx_repetitions_habit_timestamp on Repetitions(habit, timestamp);
        pragma user_version = 25;""")
    first = 20000 - 365 * years
    rows = 0
    for h in range(1, habits + 1):
        db.execute("insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position, "
                   "reminder_hour, reminder_min, question) values (0, 0, '', 7, ?, 0, ?, ?, 7, 30, 'Did you?')",
                   (1 + h % 7, f"Habit {h}", h))
        values = []
        for day in range(first, first + 365 * years):
            roll = rng.random()
            if roll < 0.62:
                values.append((h, day * 86400000, 2))
            elif roll < 0.69:
                values.append((h, day * 86400000, rng.choice((1, 3))))
        db.executemany("insert into Repetitions (habit, timestamp, value) values (?, ?, ?)", values)
        rows += len(values)
    db.commit()
    db.close()
    return rows


def write_log(path, lines=100_000, years=10):
    start = time.time() - years * 365 * 86400
    step = years * 365 * 86400 / lines
    with open(path, "w") as f:
        for i in range(lines):
            stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(start + i * step))
            f.write(f"{stamp}\txp\tfrom={i}\tto={i + 10}\n" if i % 3 else
                    f"{stamp}\troutine_done\tindex=1\tname=Habit 2\tday=2020-01-01\tfrom={i}\tto={i + 5}\tcpfrom=0\tcpto=1\n")


def timed(cmd, runs=5, prepare=None):
    times = []
    for _ in range(runs):
        if prepare:
            prepare()
        t0 = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def transfer(build, fixture, work):
    kestovar = os.path.join(build, "kestovar")
    backup = os.path.join(work, "Loop Habits Backup.db")
    checkins = loop_backup(backup)
    data = os.path.join(work, "import")

    def fresh():  # the fixture's lists at capacity, without its routines (the register would be full)
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(fixture, data)
        if os.path.exists(os.path.join(data, "saves", "routines.txt")):
            os.remove(os.path.join(data, "saves", "routines.txt"))

    t = timed([kestovar, "--data", data, "--import", backup], prepare=fresh)
    result(f"kestovar --import of a ten-year Loop backup, 20 habits, {checkins:,} check-ins (median of 5)",
           f"{t * 1000:.0f} ms", "under 1 s", t < 1.0)
    write_log(os.path.join(data, "saves", "history.txt"))
    out = os.path.join(work, "export")
    t = timed([kestovar, "--data", data, "--export", out])
    size = sum(os.path.getsize(os.path.join(out, f)) for f in os.listdir(out))
    result(f"kestovar --export of ten years of use: those routines, every list at capacity, 100,000 changes "
           f"({size / 1e6:.1f} MB written, median of 5)", f"{t * 1000:.0f} ms", "under 1 s", t < 1.0)


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="kvbench.")
    try:
        fixture = os.path.join(work, "fixture")
        os.makedirs(fixture)
        subprocess.run([os.path.join(build, "bench", "kv_bench_frames"), "fixture", fixture], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        frames(build, fixture, work)
        startup(build, fixture, work)
        idle_cpu(build, fixture, work)
        window(build, fixture, work)
        io(build, fixture, work)
        opening(build, fixture, work)
        transfer(build, fixture, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    met = sum(1 for r in results if r[3])
    print(f"\n{met}/{len(results)} goals met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
