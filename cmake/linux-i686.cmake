# 32-bit x86 Linux with Debian's g++-i686-linux-gnu: 32-bit code with x87
# floating point, as on the Windows target. An x86-64 Linux runs i686
# programs itself, so this is no cross build for CMake and the suites run the
# program directly.
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
