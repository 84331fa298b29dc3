# Cross-builds the program for i386 with Debian's cross compiler
# (g++-i686-linux-gnu); qemu-user, where installed, runs it for CTest:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(POSTAVY_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(POSTAVY_DEB_ARCH i386)
set(POSTAVY_QEMU_NAME qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
