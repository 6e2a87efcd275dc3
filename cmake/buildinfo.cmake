# Run by a release build (cmake -P) with OUTPUT, VERSION, ARCH, EPOCH, PYTHON,
# CXX_MAJOR and TOOLS, the paths of the compilers and linkers: writes the
# record of what went into the release files, which a rebuild must match to
# make the same bytes. The form is Debian's .buildinfo, one package a line,
# so that a person reads it and diff shows what differs.

# The Debian package that holds a file, or nothing.
function(owner_of path result)
  get_filename_component(real "${path}" REALPATH)
  string(REGEX REPLACE "^/usr/" "/" merged "${real}") # /bin and /usr/bin are one
  foreach(candidate "${real}" "${merged}")
    execute_process(COMMAND dpkg-query -S "${candidate}"
      OUTPUT_VARIABLE found RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed)
      string(REGEX REPLACE ":.*" "" found "${found}")
      set(${result} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" TOOLS "${TOOLS}")
set(packages binutils cmake git gzip dpkg-dev libc6-dev libstdc++-${CXX_MAJOR}-dev zlib1g
  binutils-mingw-w64-i686 mingw-w64-i686-dev)
foreach(arch arm64 armhf)
  list(APPEND packages libc6-dev-${arch}-cross libstdc++-${CXX_MAJOR}-dev-${arch}-cross)
endforeach()
foreach(tool IN LISTS TOOLS)
  owner_of("${tool}" package)
  list(APPEND packages ${package})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)

set(lines "")
foreach(package IN LISTS packages)
  # The build machine's own architecture first: a library may be installed for
  # i386 too.
  foreach(name "${package}:${ARCH}" "${package}")
    execute_process(COMMAND dpkg-query -W "-f=${package} (= \${Version})" "${name}"
      OUTPUT_VARIABLE line RESULT_VARIABLE missing ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT missing AND NOT line MATCHES "\\(= \\)$")
      list(APPEND lines " ${line}")
      break()
    endif()
  endforeach()
endforeach()
list(JOIN lines ",\n" depends)

execute_process(COMMAND "${PYTHON}" -c
  "import sys, zlib; print(sys.version.split()[0] + ', with zlib ' + zlib.ZLIB_RUNTIME_VERSION)"
  OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

file(WRITE "${OUTPUT}" "\
Format: 1.0
Source: geomean
Version: ${VERSION}
Build-Architecture: ${ARCH}
Source-Date-Epoch: ${EPOCH}
Python: ${python}
Installed-Build-Depends:
${depends}
")
