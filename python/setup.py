"""Builds the julia_letters package: one extension module over the C library,
compiled from the library's own sources with the flags that keep its
arithmetic exact, for CPython's stable ABI (abi3, every CPython from 3.8).
Run from a staged tree (stage.sh), whose src/ and include/ are the
project's."""

import platform
import re
from pathlib import Path

from setuptools import Extension, setup

here = Path(__file__).resolve().parent
header = (here / "include" / "julia_letters.h").read_text(encoding="ascii")
parts = {
    name: re.search(rf"#define JULIA_LETTERS_VERSION_{name} (\d+)", header).group(1)
    for name in ("MAJOR", "MINOR", "PATCH")
}
version = ".".join(parts[name] for name in ("MAJOR", "MINOR", "PATCH"))

# The arithmetic of the pictures is exact IEEE doubles in the written order:
# no contraction into multiply-adds, no fast maths, doubles rounded as
# doubles (SSE2 on 32-bit x86). The library's own names stay inside it.
exact = ["-ffp-contract=off", "-fno-fast-math", "-fvisibility=hidden"]
machine = platform.machine().lower()
x86 = machine in ("x86_64", "amd64", "i386", "i486", "i586", "i686", "x86")
if x86 and platform.architecture()[0] == "32bit":
    exact += ["-msse2", "-mfpmath=sse"]
macros = [(f"JULIA_LETTERS_PROJECT_VERSION_{name}", value) for name, value in parts.items()]
cxx = exact + ["-std=c++20", "-fno-exceptions", "-fno-rtti"]
core = [
    "src/escape_time.cpp",
    "src/escape_count_lanes.cpp",
    "src/picture.cpp",
    "src/random_view.cpp",
    "src/julia_letters.cpp",
]
libraries = [
    ("julia_letters_core", {"sources": core, "include_dirs": ["src", "include"], "macros": macros, "cflags": cxx}),
    # Four lanes in one register where the CPU has AVX2 (chosen as it runs).
    (
        "julia_letters_quad",
        {"sources": ["src/escape_count_quad.cpp"], "include_dirs": ["src"], "cflags": cxx + (["-mavx2"] if x86 else [])},
    ),
    ("julia_letters_cpu", {"sources": ["src/cpu_features.c"], "include_dirs": ["src"], "cflags": exact}),
]

setup(
    version=version,
    libraries=libraries,
    ext_modules=[
        Extension(
            "julia_letters._julia_letters",
            sources=["julia_letters/_julia_letters.c"],
            include_dirs=["include"],
            extra_compile_args=exact,
            define_macros=[("Py_LIMITED_API", "0x03080000")],
            py_limited_api=True,
        )
    ],
    options={"bdist_wheel": {"py_limited_api": "cp38"}},
)
