# Linux on another machine, with one of Debian's cross compilers, whose
# programs run here through qemu-user (package qemu-user). The preset gives,
# as cache variables, GEOMEAN_TRIPLET (the compiler's triplet, whose first
# field is the processor), GEOMEAN_QEMU (qemu-user's name of the machine) and
# GEOMEAN_QEMU_CPU, the oldest processor that the release file promises,
# which the suites then run on.
if(NOT GEOMEAN_TRIPLET OR NOT GEOMEAN_QEMU)
  message(FATAL_ERROR "cmake/linux-cross.cmake needs -DGEOMEAN_TRIPLET=... and -DGEOMEAN_QEMU=..., as the linux-* presets give")
endif()
# try_compile's projects read this file again, with these.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GEOMEAN_TRIPLET GEOMEAN_QEMU GEOMEAN_QEMU_CPU)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${GEOMEAN_TRIPLET}")
set(CMAKE_CXX_COMPILER ${GEOMEAN_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GEOMEAN_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(GEOMEAN_QEMU_PROGRAM qemu-${GEOMEAN_QEMU})
if(GEOMEAN_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GEOMEAN_QEMU_PROGRAM})
  if(GEOMEAN_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${GEOMEAN_QEMU_CPU})
  endif()
  # -L: where a dynamically linked program finds its loader and libraries.
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${GEOMEAN_TRIPLET})
endif()
