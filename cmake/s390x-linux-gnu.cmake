# Cross-builds the program for s390x with Debian's cross compiler
# (g++-s390x-linux-gnu); qemu-user, where installed, runs it for CTest:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(POSTAVY_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(POSTAVY_DEB_ARCH s390x)
set(POSTAVY_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
