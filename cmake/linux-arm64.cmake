# Debian's arm64, 64-bit ARM Linux, with a 128-bit long double:
# g++-aarch64-linux-gnu, run under qemu-aarch64.
set(geomean_triplet aarch64-linux-gnu)
set(geomean_qemu aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
