# What only a release holds, on top of the tarball: the .deb, with the program
# built again as Debian builds a C++ program, and the source tarball.
# Included by CMakeLists.txt when GEOMEAN_RELEASE is on.

find_program(GEOMEAN_DPKG_BUILDFLAGS dpkg-buildflags)
find_program(GEOMEAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(GEOMEAN_DPKG dpkg)
find_program(GEOMEAN_GZIP gzip)
if(WIN32 OR NOT (GEOMEAN_DPKG AND GEOMEAN_DPKG_BUILDFLAGS AND GEOMEAN_DPKG_SHLIBDEPS AND GEOMEAN_GZIP))
  message(FATAL_ERROR "geomean: a release is made on Debian and needs dpkg-buildflags and "
    "dpkg-shlibdeps (package dpkg-dev) and gzip")
endif()

# --- The Debian package's program ---------------------------------------------
# Linked dynamically against the system's run-times, so that Debian's updates
# of them reach it, with Debian's hardening flags, and stripped as dh_strip
# strips. The tarball keeps the static program, which runs on any x86-64 Linux.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${GEOMEAN_DPKG_BUILDFLAGS}" --get ${kind}
    # dpkg-buildflags maps the current directory away from the objects.
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(geomean_deb_${kind} UNIX_COMMAND "${flags}")
endforeach()

add_executable(geomean-deb main.cpp)
set_target_properties(geomean-deb PROPERTIES
  OUTPUT_NAME geomean RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/deb")
target_compile_options(geomean-deb PRIVATE
  ${geomean_warnings} ${geomean_deb_CPPFLAGS} ${geomean_deb_CXXFLAGS})
target_link_options(geomean-deb PRIVATE ${geomean_deb_LDFLAGS})
add_custom_command(TARGET geomean-deb POST_BUILD
  COMMAND "${CMAKE_STRIP}" --remove-section=.comment --remove-section=.note
          "$<TARGET_FILE:geomean-deb>"
  VERBATIM)

# --- The Debian package's documents ---------------------------------------------
# Compressed as Debian keeps them: no file name or time stamp inside.
add_custom_command(OUTPUT geomean.1.gz
  COMMAND "${GEOMEAN_GZIP}" -9n -c geomean.1 > geomean.1.gz
  DEPENDS "${PROJECT_BINARY_DIR}/geomean.1"
  VERBATIM)
add_custom_command(OUTPUT changelog.gz
  COMMAND "${GEOMEAN_GZIP}" -9n -c "${PROJECT_SOURCE_DIR}/CHANGELOG" > changelog.gz
  DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG"
  VERBATIM)
add_custom_target(deb-documents ALL DEPENDS geomean.1.gz changelog.gz)

# The licence in Debian's machine-readable form, made from LICENSE: its
# copyright line, then its terms, each line indented and each blank line a dot.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(FIND "${licence}" "${GEOMEAN_COPYRIGHT}\n\n" at)
string(LENGTH "${GEOMEAN_COPYRIGHT}\n\n" skip)
if(at LESS 0)
  message(FATAL_ERROR "LICENSE has no paragraph after its copyright line")
endif()
math(EXPR at "${at} + ${skip}")
string(SUBSTRING "${licence}" ${at} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" holder "${GEOMEAN_COPYRIGHT}")
file(WRITE "${PROJECT_BINARY_DIR}/copyright" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${GEOMEAN_CONTACT}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")

install(PROGRAMS "${PROJECT_BINARY_DIR}/deb/geomean"
  DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/geomean.1.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/copyright" "${PROJECT_BINARY_DIR}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/README.installed.md"
  DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md COMPONENT deb EXCLUDE_FROM_ALL)

list(APPEND CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What cmake/normalize_package.py reads, whatever CPack's default.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

# --- The record of the build ---------------------------------------------------
# What went into the release files, for a rebuild to compare with
# (cmake/buildinfo.cmake); the zip's compiler too, where it is here.
execute_process(COMMAND "${GEOMEAN_DPKG}" --print-architecture
  OUTPUT_VARIABLE geomean_arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
find_program(GEOMEAN_MINGW_CXX i686-w64-mingw32-g++)
find_program(GEOMEAN_MINGW_LD i686-w64-mingw32-ld)
string(REGEX MATCH "^[0-9]+" geomean_cxx_major "${CMAKE_CXX_COMPILER_VERSION}")
set(geomean_buildinfo ${PROJECT_NAME}-${PROJECT_VERSION}.buildinfo)
set(geomean_tools "${CMAKE_CXX_COMPILER}" "${CMAKE_LINKER}")
foreach(tool GEOMEAN_MINGW_CXX GEOMEAN_MINGW_LD)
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
