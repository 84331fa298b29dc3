# Cross-builds the program for armhf with Debian's cross compiler
# (g++-arm-linux-gnueabihf); qemu-user, where installed, runs it for CTest:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(POSTAVY_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(POSTAVY_DEB_ARCH armhf)
set(POSTAVY_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
