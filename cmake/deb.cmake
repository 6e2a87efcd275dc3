# The .deb's own build (the `deb` preset, GEOMEAN_DEB on): the program as
# Debian builds a C++ program, and the documents as Debian keeps them, as
# component `deb`, which the release build's CPack puts in the .deb.
#
# The program is linked dynamically against the system's run-times, so that
# Debian's updates of them reach it; Debian's flags come in through the
# environment, from dpkg-buildflags, as debhelper gives them to CMake; and it
# is stripped as dh_strip strips. The tarball keeps the static program, which
# runs on any x86-64 Linux.
find_program(GEOMEAN_GZIP gzip REQUIRED)
add_custom_command(TARGET geomean POST_BUILD
  COMMAND "${CMAKE_STRIP}" --remove-section=.comment --remove-section=.note
          "$<TARGET_FILE:geomean>"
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

install(TARGETS geomean RUNTIME
  DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/geomean.1.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/copyright" "${PROJECT_BINARY_DIR}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_BINARY_DIR}/README.installed.md"
  DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md COMPONENT deb EXCLUDE_FROM_ALL)
