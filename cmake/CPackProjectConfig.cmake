# Read by CPack before each generator runs.

# Every member of every package takes the source's time, not the build's;
# cmake/CPackPostBuild.cmake stamps them again, but this holds without python3.
if(CPACK_GEOMEAN_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GEOMEAN_SOURCE_DATE_EPOCH}")
endif()

# The .deb holds only the component made for it in the .deb's own build
# (cmake/deb.cmake); the tarball and the zip hold this build's install.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_GEOMEAN_DEB_BUILD};geomean;deb;/")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL deb)
endif()
