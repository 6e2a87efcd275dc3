# Debian's ppc64el, 64-bit little-endian POWER Linux, whose long double is a
# pair of doubles: g++-powerpc64le-linux-gnu, run under qemu-ppc64le.
set(geomean_triplet powerpc64le-linux-gnu)
set(geomean_qemu ppc64le)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
