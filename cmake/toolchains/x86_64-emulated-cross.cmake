# This machine's own x86-64 build, run under qemu-user as the CPU model
# julia_qemu_cpu_model, so that the suite meets a CPU with or without AVX2
# whatever CPU it runs on. The target files set the model and the number of
# lanes the program must choose on it (julia_expected_lanes).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER x86_64-linux-gnu-g++)
# -U LD_PRELOAD: a library preloaded for the test tools (libfaketime) acts
# on the emulator, as for the other emulated targets, not on the program.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-x86_64 -cpu ${julia_qemu_cpu_model} -U LD_PRELOAD)
