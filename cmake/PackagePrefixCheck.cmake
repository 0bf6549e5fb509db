# Read by cpack: a package whose helper lies elsewhere than its programs and its polkit action look
# for it would never reach the reader.
if(NOT CPACK_TALVERK_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "This build installs into ${CPACK_TALVERK_INSTALL_PREFIX}, the package into "
                      "${CPACK_PACKAGING_INSTALL_PREFIX}: configure it with "
                      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
