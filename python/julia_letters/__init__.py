"""The picture of any clock second: a region of a quadratic Julia set in 24
lines of 79 letters, the same that the julia-letters program prints in that
second, on every machine."""

import time

from ._julia_letters import picture as _picture
from ._julia_letters import version as _version

__all__ = ["picture", "current_second", "__version__"]

__version__: str = _version()


def picture(second: int) -> str:
    """The picture of the clock second `second` (seconds since 1970-01-01
    00:00 UTC; any int, of which the low 32 bits seed it): 24 lines of 79
    letters and spaces, each ended by "\\n". A str, float or bool is a
    TypeError."""
    return _picture(second)


def current_second() -> int:
    """The clock's second now, as the program reads it: whole seconds since
    1970-01-01 00:00 UTC."""
    return time.time_ns() // 1_000_000_000
