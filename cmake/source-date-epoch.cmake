# The source's time, from the source alone, so that any machine makes the
# same bytes: a SOURCE_DATE_EPOCH given by the caller (as dpkg-buildpackage
# gives it), else the last commit's time, else the stamp that the source
# tarball carries, written when ./release made it. Included by
# CMakeLists.txt, it sets GEOMEAN_SOURCE_DATE_EPOCH, or leaves it unset when
# there is none; run as `cmake -P cmake/source-date-epoch.cmake`, as
# ./release runs it, it prints it, or fails.
get_filename_component(geomean_source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(GEOMEAN_STAMP_FILE source-date-epoch)
unset(GEOMEAN_SOURCE_DATE_EPOCH)
if(EXISTS "${geomean_source}/.git")
  find_program(GEOMEAN_GIT git REQUIRED)
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(GEOMEAN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${geomean_source}/.git")
  execute_process(COMMAND "${GEOMEAN_GIT}" log -1 --format=%ct
    WORKING_DIRECTORY "${geomean_source}"
    OUTPUT_VARIABLE GEOMEAN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
elseif(EXISTS "${geomean_source}/${GEOMEAN_STAMP_FILE}")
  file(STRINGS "${geomean_source}/${GEOMEAN_STAMP_FILE}" GEOMEAN_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
endif()
if(NOT GEOMEAN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  unset(GEOMEAN_SOURCE_DATE_EPOCH)
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED GEOMEAN_SOURCE_DATE_EPOCH)
    message(FATAL_ERROR "no source date: no SOURCE_DATE_EPOCH, no git checkout and no ${GEOMEAN_STAMP_FILE}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${GEOMEAN_SOURCE_DATE_EPOCH}")
endif()
