# SPDX-License-Identifier: GPL-3.0-or-later
"""Programs in real windows on a virtual display, driven as a person would
drive them: xdotool gives the keys, /proc tells the processor time and memory.
Shared by the benchmarks that set the editor beside SciTE 5.3.3 (Debian's
scite package), under Xvfb with openbox.
Needs: xvfb, xdotool, openbox, and scite for SciTE."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

QUIET_SECONDS = 0.5
SCITE_SETTINGS = """save.session=0
save.recent=0
check.if.already.open=0
position.width=1000
position.height=800
"""


def processor_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_bytes(pid, field):
    """A field of /proc/PID/status in bytes: VmRSS now, VmHWM its peak."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) * 1024
    raise SystemExit(f"/proc/{pid}/status has no {field}")


def reset_peak_memory(pid):
    """From now on VmHWM counts from the memory the process holds now."""
    Path(f"/proc/{pid}/clear_refs").write_text("5")


def wait_until_quiet(pid, timeout=3600):
    """Returns the moment the process last used processor time."""
    last_value = processor_seconds(pid)
    last_change = time.perf_counter()
    deadline = last_change + timeout
    while time.perf_counter() - last_change < QUIET_SECONDS:
        time.sleep(0.005)
        value = processor_seconds(pid)
        if value != last_value:
            last_value, last_change = value, time.perf_counter()
        if time.perf_counter() > deadline:
            raise SystemExit(f"process {pid} did not come to rest")
    return last_change


def xdotool(*arguments, timeout=600):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True,
                          timeout=timeout).stdout


class Window:
    """A program started with its window up, active and at rest; `opened` is the
    time from its start to the last work it did before that."""

    def __init__(self, argv, cwd=None, env=None):
        self.started = time.perf_counter()
        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = self.visible_windows(sync=True)[0]
        self.opened = wait_until_quiet(self.process.pid) - self.started
        self.activate()
        wait_until_quiet(self.process.pid)

    def activate(self, tries=50):
        """The window manager may not have taken the new window in yet."""
        for _ in range(tries - 1):
            try:
                xdotool("windowactivate", "--sync", self.window)
                return
            except subprocess.CalledProcessError:
                time.sleep(0.1)
        xdotool("windowactivate", "--sync", self.window)

    @property
    def pid(self):
        return self.process.pid

    def visible_windows(self, sync=False):
        search = ["search", "--sync"] if sync else ["search"]
        try:
            return xdotool(*search, "--onlyvisible", "--pid", str(self.pid)).split()
        except subprocess.CalledProcessError:  # none yet
            return []

    def wait_for_another_window(self, known, timeout=60):
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            if set(self.visible_windows()) - set(known):
                return
            time.sleep(0.02)
        raise SystemExit(f"process {self.pid} showed no new window")

    def title(self):
        return xdotool("getwindowname", self.window).strip()

    def processor_seconds(self):
        return processor_seconds(self.pid)

    def wait_until_quiet(self):
        return wait_until_quiet(self.pid)

    def close(self):
        self.process.terminate()
        self.process.wait()


def letters(keys):
    """`keys` letters, a to z over and over."""
    return "".join(chr(ord("a") + key % 26) for key in range(keys))


def type_letters(keys):
    """Types letters(keys), one a millisecond."""
    xdotool("type", "--delay", "1", letters(keys))


def has_tools(*programs):
    return all(shutil.which(tool) for tool in ("xdotool", "openbox", *programs))


def on_a_display(*programs):
    """Without a display, runs this script again on a virtual one of its own, when
    the tools are there; returns whether windows can be shown."""
    if has_tools(*programs) and not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24",
                               sys.executable, *sys.argv])
    return has_tools(*programs) and bool(os.environ.get("DISPLAY"))


@contextlib.contextmanager
def window_manager():
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        yield
    finally:
        manager.terminate()
        manager.wait()


@contextlib.contextmanager
def scite_home():
    """A home folder for SciTE with the settings of these benchmarks."""
    with tempfile.TemporaryDirectory() as home:
        home = Path(home)
        (home / "SciTEUser.properties").write_text(SCITE_SETTINGS)
        yield home


def scite_environment(home):
    return dict(os.environ, SciTE_HOME=str(home))
