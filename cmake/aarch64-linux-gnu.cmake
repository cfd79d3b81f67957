# Cross-compiling for 64-bit ARM (arm64, the processor of nearly every phone) with Debian's cross
# compiler and the arm64 builds of the dependencies installed side by side (multiarch).
# Programs built here run on this machine under qemu-aarch64; -L / points it at the multiarch root,
# so the arm64 loader and C library come from the same package (with the cross toolchain's own
# folder the emulated program hangs at its first thread).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SR_TARGET_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${SR_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SR_TARGET_TRIPLE}-g++)

# Headers from /usr/include (shared by every architecture) and libraries from the arm64 folders.
set(CMAKE_LIBRARY_ARCHITECTURE ${SR_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${SR_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig")

find_program(SR_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SR_QEMU_AARCH64} -L /)
