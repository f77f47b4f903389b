"""The Python package as its users call it, installed from its wheel into a
virtual environment and imported from outside the source tree."""

import os
import subprocess
import sys
import threading
import time
from pathlib import Path

import pytest

import julia_letters

SECONDS = [int(line) for line in Path(os.environ["JULIA_SECONDS"]).read_text().split()]
EXPECTED = Path(os.environ["JULIA_EXPECTED_PICTURES"]).read_bytes().decode("ascii")
LENGTH = 1920


def expected(index: int) -> str:
    return EXPECTED[index * LENGTH : (index + 1) * LENGTH]


def test_the_package_is_the_installed_one() -> None:
    assert julia_letters.__file__.startswith(sys.prefix) and sys.prefix != sys.base_prefix
    assert not julia_letters.__file__.startswith(os.environ["JULIA_SOURCE_DIR"])


@pytest.mark.parametrize("index", range(len(SECONDS)))
def test_draws_the_oracles_picture_of_each_pinned_second(index: int) -> None:
    assert len(EXPECTED) == LENGTH * len(SECONDS)
    assert julia_letters.picture(SECONDS[index]) == expected(index)


@pytest.mark.parametrize("power", [32, 33, 64, 65, 100, 1000])
def test_takes_any_int_by_its_low_32_bits(power: int) -> None:
    for index, second in enumerate(SECONDS):
        assert julia_letters.picture(second + 7 * 2**power) == expected(index)
        assert julia_letters.picture(second - 3 * 2**power) == expected(index)


def test_takes_what_stands_for_an_int() -> None:
    class Second(int):
        pass

    class Indexed:
        def __index__(self) -> int:
            return SECONDS[0]

    assert julia_letters.picture(Second(SECONDS[0])) == expected(0)
    assert julia_letters.picture(Indexed()) == expected(0)  # type: ignore[arg-type]


@pytest.mark.parametrize("second", ["5", 5.0, True, False, None, b"5", [5], 5 + 0j])
def test_refuses_what_is_no_int(second: object) -> None:
    with pytest.raises(TypeError):
        julia_letters.picture(second)  # type: ignore[arg-type]


def test_each_picture_is_24_lines_of_79_letters() -> None:
    text = julia_letters.picture(1797903812)
    assert isinstance(text, str)
    lines = text.split("\n")
    assert lines[-1] == "" and len(lines) == 25
    for line in lines[:-1]:
        assert len(line) == 79 and set(line) <= set(" ABCDEFGHIJKLMNOPQRSTUVWXYZ")


def test_the_current_second_is_the_clocks() -> None:
    before = int(time.time())
    now = julia_letters.current_second()
    after = int(time.time())
    assert isinstance(now, int) and before <= now <= after


def test_the_version_is_the_projects() -> None:
    assert julia_letters.__version__ == os.environ["JULIA_PROJECT_VERSION"]


def test_threads_draw_what_one_thread_draws() -> None:
    seconds = [1797903812 + t * 1000 + i for t in range(8) for i in range(20)]
    alone = {second: julia_letters.picture(second) for second in seconds}
    drawn: dict[int, list[str]] = {}

    def draw(thread: int) -> None:
        mine = seconds[thread * 20 : (thread + 1) * 20]
        drawn[thread] = [julia_letters.picture(second) for _ in range(3) for second in mine]

    threads = [threading.Thread(target=draw, args=(t,)) for t in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for t in range(8):
        assert drawn[t] == [alone[second] for _ in range(3) for second in seconds[t * 20 : (t + 1) * 20]]


def run_module(**redirect: object) -> "subprocess.CompletedProcess[bytes]":
    return subprocess.run([sys.executable, "-m", "julia_letters"], stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          **redirect, timeout=60, check=False)  # type: ignore[call-overload]


def test_the_module_prints_the_picture_of_now_and_nothing_else() -> None:
    before = int(time.time())
    run = run_module(stdout=subprocess.PIPE)
    after = int(time.time())
    assert run.returncode == 0 and run.stderr == b""
    assert run.stdout.decode("ascii") in [julia_letters.picture(s) for s in range(before, after + 1)]


@pytest.mark.parametrize("output", ["closed", "full", "no-reader"])
def test_the_module_exits_with_0_and_says_nothing_where_it_cannot_write(output: str) -> None:
    python = f'"{sys.executable}" -m julia_letters'
    command = {
        "closed": f'{python} >&-; echo "status $?" >&2',
        "full": f'{python} >/dev/full; echo "status $?" >&2',
        # The reader gone before the first write.
        "no-reader": f'{{ sleep 1; {python}; }} | true; echo "status ${{PIPESTATUS[0]}}" >&2',
    }[output]
    run = subprocess.run(["bash", "-c", command], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, timeout=60, check=False)
    assert run.stderr.decode() == "status 0\n"


def test_the_benchmarks_pure_python_port_draws_the_same_pictures() -> None:
    # bench/python_picture.py's baseline must draw what the package draws.
    import importlib.util

    found = importlib.util.spec_from_file_location("python_port", Path(os.environ["JULIA_SOURCE_DIR"]) / "bench" / "python_port.py")
    assert found is not None and found.loader is not None
    port = importlib.util.module_from_spec(found)
    found.loader.exec_module(port)
    for index in (0, 1, len(SECONDS) - 1):
        assert port.picture(SECONDS[index]) == expected(index)
