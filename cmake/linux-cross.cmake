# What the toolchain files for Debian's cross compilers share: each sets
# geomean_triplet, geomean_qemu and CMAKE_SYSTEM_PROCESSOR, then includes
# this. The programs run here through qemu-user, from package qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${geomean_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${geomean_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(GEOMEAN_QEMU qemu-${geomean_qemu})
if(GEOMEAN_QEMU)
  # -L: where a dynamically linked program finds its loader and libraries.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GEOMEAN_QEMU} -L /usr/${geomean_triplet})
endif()
