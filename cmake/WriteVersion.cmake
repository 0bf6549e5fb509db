# Run at every build (cmake -P): writes OUTPUT from TEMPLATE with PROJECT_VERSION and the source
# tree's `git describe`, touching OUTPUT only when its text changes so nothing else rebuilds.
set(SOURCE_REVISION "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE SOURCE_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE described ERROR_QUIET)
  if(NOT described EQUAL 0)
    set(SOURCE_REVISION "")
  endif()
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
