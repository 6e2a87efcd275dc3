# What only a release holds, on top of the x86-64 tarball: the .deb, whose
# program the `deb` preset builds as Debian builds a C++ program, the ARM
# tarballs, the source tarball and the record of the build.
# Included by CMakeLists.txt when GEOMEAN_RELEASE is on.

find_program(GEOMEAN_DPKG_BUILDFLAGS dpkg-buildflags)  # for cmake/with_debian_flags.sh
find_program(GEOMEAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(GEOMEAN_DPKG dpkg)
find_program(GEOMEAN_GZIP gzip)
if(WIN32 OR NOT (GEOMEAN_DPKG AND GEOMEAN_DPKG_BUILDFLAGS AND GEOMEAN_DPKG_SHLIBDEPS AND GEOMEAN_GZIP))
  message(FATAL_ERROR "geomean: a release is made on Debian and needs dpkg-buildflags and "
    "dpkg-shlibdeps (package dpkg-dev) and gzip")
endif()

# --- The Debian package's program -------------------------------------------------
# Built by the `deb` preset in build-deb/ (cmake/deb.cmake), with Debian's
# flags in the environment as debhelper sets them (cmake/with_debian_flags.sh).
# Its suites run as one test of this build, and this build's CPack packs its
# component `deb` into the .deb.
add_custom_target(deb-program ALL
  COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/with_debian_flags.sh" "${CMAKE_COMMAND}" --preset deb
  COMMAND "${CMAKE_COMMAND}" --build --preset deb
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  VERBATIM)
set(CPACK_GEOMEAN_DEB_BUILD "${PROJECT_SOURCE_DIR}/build-deb")

# --- The static programs for ARM Linux -------------------------------------------
# Built by the linux-arm64 and linux-armhf presets in their own build
# directories, and packed by their CPack settings into tarballs here; their
# suites run under qemu-user as tests of this build.
set(GEOMEAN_ARM_PRESETS linux-arm64 linux-armhf)
foreach(preset IN LISTS GEOMEAN_ARM_PRESETS)
  add_custom_target(${preset}-tarball ALL
    COMMAND "${CMAKE_COMMAND}" --preset ${preset}
    COMMAND "${CMAKE_COMMAND}" --build --preset ${preset}
    COMMAND "${CMAKE_CPACK_COMMAND}" -G TGZ --config "${PROJECT_SOURCE_DIR}/build-${preset}/CPackConfig.cmake"
            -B "${PROJECT_BINARY_DIR}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    VERBATIM)
endforeach()

list(APPEND CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What cmake/normalize_package.py reads, whatever CPack's default.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

# --- The record of the build ---------------------------------------------------
# What went into the release files, for a rebuild to compare with
# (cmake/buildinfo.cmake); the zip's compiler too, where it is here, and the
# ARM tarballs' cross compilers.
execute_process(COMMAND "${GEOMEAN_DPKG}" --print-architecture
  OUTPUT_VARIABLE geomean_arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
find_program(GEOMEAN_MINGW_CXX i686-w64-mingw32-g++)
find_program(GEOMEAN_MINGW_LD i686-w64-mingw32-ld)
find_program(GEOMEAN_ARM64_CXX aarch64-linux-gnu-g++)
find_program(GEOMEAN_ARM64_LD aarch64-linux-gnu-ld)
find_program(GEOMEAN_ARMHF_CXX arm-linux-gnueabihf-g++)
find_program(GEOMEAN_ARMHF_LD arm-linux-gnueabihf-ld)
string(REGEX MATCH "^[0-9]+" geomean_cxx_major "${CMAKE_CXX_COMPILER_VERSION}")
set(geomean_buildinfo ${PROJECT_NAME}-${PROJECT_VERSION}.buildinfo)
set(geomean_tools "${CMAKE_CXX_COMPILER}" "${CMAKE_LINKER}")
foreach(tool GEOMEAN_MINGW_CXX GEOMEAN_MINGW_LD GEOMEAN_ARM64_CXX GEOMEAN_ARM64_LD
             GEOMEAN_ARMHF_CXX GEOMEAN_ARMHF_LD)
  if(${tool})
    list(APPEND geomean_tools "${${tool}}")
  endif()
endforeach()
list(JOIN geomean_tools "|" geomean_tools)
add_custom_target(buildinfo ALL
  COMMAND "${CMAKE_COMMAND}" -DOUTPUT=${geomean_buildinfo} -DVERSION=${PROJECT_VERSION}
          -DARCH=${geomean_arch} -DEPOCH=${GEOMEAN_SOURCE_DATE_EPOCH}
          -DPYTHON=${Python3_EXECUTABLE} -DCXX_MAJOR=${geomean_cxx_major}
          "-DTOOLS=${geomean_tools}" -P "${PROJECT_SOURCE_DIR}/cmake/buildinfo.cmake"
  COMMAND "${CMAKE_COMMAND}" -E sha256sum ${geomean_buildinfo} > ${geomean_buildinfo}.sha256
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  BYPRODUCTS ${geomean_buildinfo} ${geomean_buildinfo}.sha256
  VERBATIM)

# --- The source tarball ---------------------------------------------------------
# The tracked files of the commit built, and the stamp that a build of the
# unpacked tarball takes its time from in place of git's.
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_package(Git REQUIRED)
  set(name ${PROJECT_NAME}-${PROJECT_VERSION})
  file(WRITE "${PROJECT_BINARY_DIR}/source/${geomean_stamp_file}" "${GEOMEAN_SOURCE_DATE_EPOCH}\n")
  add_custom_target(source-tarball ALL
    COMMAND "${CMAKE_COMMAND}" -DGIT=${GIT_EXECUTABLE} -DSOURCE=${PROJECT_SOURCE_DIR}
            -P "${PROJECT_SOURCE_DIR}/cmake/check_committed.cmake"
    # A fixed umask for the members' modes, not the caller's.
    COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" -c tar.umask=0022
            archive --format=tar.gz --prefix=${name}/
            "--add-file=${PROJECT_BINARY_DIR}/source/${geomean_stamp_file}"
            -o "${PROJECT_BINARY_DIR}/${name}.tar.gz" HEAD
    COMMAND "${CMAKE_COMMAND}" -E sha256sum ${name}.tar.gz > ${name}.tar.gz.sha256
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    BYPRODUCTS ${name}.tar.gz ${name}.tar.gz.sha256
    VERBATIM)
else()
  message(NOTICE "geomean: no source tarball, since this source is no git checkout")
endif()
