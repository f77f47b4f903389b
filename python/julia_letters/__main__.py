"""python3 -m julia_letters: the picture of now, as the program prints it.
It writes the picture and nothing else, and always exits with status 0:
output that cannot be written (closed, a full device, a reader gone) ends
the picture there, quietly."""

import os
import sys

from . import current_second, picture


def main() -> int:
    text = picture(current_second()).encode("ascii")
    try:
        fd = sys.stdout.fileno()
        written = 0
        while written < len(text):
            written += os.write(fd, text[written:])
    except (OSError, ValueError, AttributeError):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
