# Cross build for 64-bit ARM Linux (a Raspberry Pi, ARM boards and laptops) with
# Debian's g++-aarch64-linux-gnu and Debian's arm64 libraries installed beside
# the build machine's own (multiarch; scripts/deps.sh arm64 sets it up).
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOOLCHAIN_PREFIX aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++)
# The arm64 libraries and their pkg-config files are in the multiarch folders
# (/usr/lib/aarch64-linux-gnu), the headers in /usr/include.
set(CMAKE_LIBRARY_ARCHITECTURE ${TOOLCHAIN_PREFIX})
set(PKG_CONFIG_EXECUTABLE ${TOOLCHAIN_PREFIX}-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Programs of the build (the LV2 Turtle generator, the tools' --help for their
# manual pages) and the tests run under user-mode qemu, which finds the arm64
# loader and libraries where multiarch put them.
find_program(DARURIV_QEMU_AARCH64 qemu-aarch64-static)
if(NOT DARURIV_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64-static not found, which runs the build's own programs: "
    "scripts/deps.sh arm64 installs it")
endif()
# Cached, so that scripts/check-package.sh finds it in the build too.
set(CMAKE_CROSSCOMPILING_EMULATOR ${DARURIV_QEMU_AARCH64} CACHE FILEPATH
  "Runs the build's programs and tests")
