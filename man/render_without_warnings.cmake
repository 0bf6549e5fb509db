# Fails when groff has anything to say about PAGE: as typeset, and as man shows it on an 80-column
# terminal, where a word too long for its line is only found.
#   cmake -DGROFF=groff -DPAGE=talverk-cli.1 -P render_without_warnings.cmake
foreach(device IN ITEMS "" "-Tutf8;-rLL=78n")
  execute_process(COMMAND ${GROFF} -man -ww -z ${device} ${PAGE}
                  RESULT_VARIABLE result ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -man -ww -z ${device} ${PAGE} (exit ${result}; groff is in the "
                        "Debian package groff-base):\n${warnings}")
  endif()
endforeach()
