# Run by CPack once it has made a package and before it writes the package's
# checksum: rewrites the package so that its bytes depend on the source alone.
if(NOT CPACK_GEOMEAN_PYTHON)
  message(WARNING "geomean: no python3, so ${CPACK_PACKAGE_FILES} keeps this machine's file order, owners and modes")
  return()
endif()
set(epoch "${CPACK_GEOMEAN_SOURCE_DATE_EPOCH}")
if(NOT epoch)
  string(TIMESTAMP epoch "%s" UTC)
endif()
execute_process(
  COMMAND "${CPACK_GEOMEAN_PYTHON}" "${CPACK_GEOMEAN_SOURCE_DIR}/cmake/normalize_package.py"
          ${epoch} ${CPACK_PACKAGE_FILES}
  COMMAND_ERROR_IS_FATAL ANY)
