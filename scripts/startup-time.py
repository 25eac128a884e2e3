#!/usr/bin/env python3
"""Times the game's start from launch to the login scene under Xvfb, cold and warm.

A cold start runs with an empty storage and cache folder; a warm start is the run after it on the
same folders. The GL driver's shader cache is kept apart and warmed by one run first, as on any
machine that has started the game before. Each start ends at the log line that adds the login
scene; the script prints every run and the median of each kind.

Given several binaries (--binary A --binary B), the runs take turns among them, so that a busy
machine slows each alike, and the medians of each are printed.

Usage: scripts/startup-time.py [-n RUNS] [--binary build/release/tessaroc ...] [--timeout SECONDS]
"""
import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARK = b"GameStage :: addScene :: sceneName >> LandingScene"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        display += chunk
    os.close(read_end)
    return xvfb, ":" + display.decode().strip()


def time_start(binary, env, timeout, trace=False):
    """Seconds from launch to the mark, read from a terminal so that the log is not held back."""
    master, slave = pty.openpty()
    began = time.monotonic()
    game = subprocess.Popen([binary], cwd=ROOT, env=env, stdin=subprocess.DEVNULL, stdout=slave,
                            stderr=slave, start_new_session=True)
    os.close(slave)
    seen = b""
    elapsed = None
    try:
        while time.monotonic() - began < timeout:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                if game.poll() is not None:
                    break
                continue
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            if trace:
                for line in chunk.splitlines():
                    print("%7.3f %s" % (time.monotonic() - began, line.decode(errors="replace")))
            seen += chunk
            if MARK in seen:
                elapsed = time.monotonic() - began
                break
            seen = seen[-len(MARK):]
    finally:
        os.killpg(game.pid, signal.SIGTERM)
        try:
            game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait()
        os.close(master)
    if elapsed is None:
        raise RuntimeError("the login scene never opened (exit %s)" % game.returncode)
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-n", "--runs", type=int, default=7)
    parser.add_argument("--binary", action="append")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--trace", action="store_true", help="print each log line with its time")
    args = parser.parse_args()
    binaries = args.binary or [os.path.join(ROOT, "build/release/tessaroc")]
    for binary in binaries:
        if not os.access(binary, os.X_OK):
            sys.exit("startup-time: no game at %s (cmake --preset release && "
                     "cmake --build --preset release --target tessaroc)" % binary)
    if not shutil.which("Xvfb"):
        sys.exit("startup-time: Xvfb is missing (scripts/install-deps.sh --desktop)")

    xvfb, display = start_xvfb()
    shaders = tempfile.TemporaryDirectory(prefix="tessaroc-shaders-")
    cold = {binary: [] for binary in binaries}
    warm = {binary: [] for binary in binaries}

    def environment(folder):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(folder, "data"), XDG_CACHE_HOME=os.path.join(folder, "cache"),
                   MESA_SHADER_CACHE_DIR=shaders.name)
        env.pop("SDL_VIDEODRIVER", None)
        return env

    try:
        for binary in binaries:
            with tempfile.TemporaryDirectory(prefix="tessaroc-start-") as folder:
                time_start(binary, environment(folder), args.timeout)
        for run in range(args.runs):
            for binary in binaries:
                with tempfile.TemporaryDirectory(prefix="tessaroc-start-") as folder:
                    env = environment(folder)
                    cold[binary].append(time_start(binary, env, args.timeout, args.trace))
                    warm[binary].append(time_start(binary, env, args.timeout, args.trace))
                print("run %d: cold %.3f s, warm %.3f s  %s" %
                      (run + 1, cold[binary][-1], warm[binary][-1], binary), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shaders.cleanup()
    for binary in binaries:
        print("median of %d: cold %.3f s, warm %.3f s  %s" %
              (args.runs, statistics.median(cold[binary]), statistics.median(warm[binary]), binary))


if __name__ == "__main__":
    main()
