# Cross-builds the program for arm64 with Debian's cross compiler
# (g++-aarch64-linux-gnu); qemu-user, where installed, runs it for CTest:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(POSTAVY_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(POSTAVY_DEB_ARCH arm64)
set(POSTAVY_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
