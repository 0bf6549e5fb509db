# `cmake --install --strip` and cpack (CPACK_STRIP_FILES) strip through CMAKE_STRIP, which takes
# no options: a script around the found strip gives them.
if(CMAKE_STRIP)
  set(TALVERK_REAL_STRIP ${CMAKE_STRIP})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/strip-unneeded.in ${CMAKE_BINARY_DIR}/strip-unneeded @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_STRIP ${CMAKE_BINARY_DIR}/strip-unneeded)
endif()
