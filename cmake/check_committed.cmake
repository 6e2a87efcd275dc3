# Run by a release build before it packs the source (cmake -P, with GIT and
# SOURCE set): a release is made from committed files alone, so that its
# source tarball rebuilds the programs it ships.
execute_process(COMMAND "${GIT}" -C "${SOURCE}" diff --name-only HEAD
  OUTPUT_VARIABLE changed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(changed)
  string(REPLACE "\n" ", " changed "${changed}")
  message(FATAL_ERROR "geomean: a release is made from committed files only, and these tracked files have uncommitted changes: ${changed}")
endif()
