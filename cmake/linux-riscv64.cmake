# Debian's riscv64, 64-bit RISC-V Linux, with a 128-bit long double:
# g++-riscv64-linux-gnu, run under qemu-riscv64.
set(geomean_triplet riscv64-linux-gnu)
set(geomean_qemu riscv64)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
