# Debian's armhf, 32-bit ARM Linux with hardware floating point, where long
# double is a plain double: g++-arm-linux-gnueabihf, run under qemu-arm.
set(geomean_triplet arm-linux-gnueabihf)
set(geomean_qemu arm)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
