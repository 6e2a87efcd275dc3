# Prints, one word a line, the command that runs a cross build's programs
# here, as cmake/linux-cross.cmake composes it for CMake:
#   cmake -DGEOMEAN_TRIPLET=... -DGEOMEAN_QEMU=... [-DGEOMEAN_QEMU_CPU=...] -P cmake/emulator.cmake
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "no qemu-${GEOMEAN_QEMU} here (package qemu-user)")
endif()
string(REPLACE ";" "\n" geomean_words "${CMAKE_CROSSCOMPILING_EMULATOR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${geomean_words}")
