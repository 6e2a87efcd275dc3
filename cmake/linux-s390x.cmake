# Debian's s390x, 64-bit big-endian IBM Z Linux, with a 128-bit long double:
# g++-s390x-linux-gnu, run under qemu-s390x.
set(geomean_triplet s390x-linux-gnu)
set(geomean_qemu s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
