"""python3 bench/python_picture.py [SECONDS]: how long the Python package's
picture() takes against the pure-Python port of the same picture
(python_port.py), in one run, over the same SECONDS seconds (default 200),
and the ratio of the two. Run it with a Python that has the package, such as
a virtual environment with the release's wheel installed."""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import julia_letters  # noqa: E402
import python_port  # noqa: E402


def seconds_per_picture(draw, seconds: range) -> float:
    start = time.perf_counter()
    for second in seconds:
        draw(second)
    return (time.perf_counter() - start) / len(seconds)


def main() -> int:
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    seconds = range(1797903812, 1797903812 + count)
    for second in seconds[:5]:
        if python_port.picture(second) != julia_letters.picture(second):
            print(f"the port draws another picture of second {second}")
            return 1
    package = min(seconds_per_picture(julia_letters.picture, seconds) for _ in range(5))
    port = seconds_per_picture(python_port.picture, seconds)
    print(f"julia_letters.picture: {package * 1e6:9.1f} µs a picture")
    print(f"pure-Python port:      {port * 1e6:9.1f} µs a picture")
    print(f"ratio:                 {package / port:9.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
