# What the toolchain files for Debian's cross compilers share: each sets
# POSTAVY_TRIPLET (the compiler's prefix), CMAKE_SYSTEM_PROCESSOR,
# POSTAVY_DEB_ARCH (Debian's name of the architecture) and POSTAVY_QEMU_NAME
# (qemu-user's program for it), then includes this file.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${POSTAVY_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${POSTAVY_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${POSTAVY_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The package is for the target's architecture, not the build machine's.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${POSTAVY_DEB_ARCH})

# Lets CTest run the program here.
find_program(POSTAVY_QEMU ${POSTAVY_QEMU_NAME})
if(POSTAVY_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${POSTAVY_QEMU} -L /usr/${POSTAVY_TRIPLET})
endif()
