# Fails when a line of the page that tells where a program is looked for, or what asks for the
# administrator's password, names any program but the one talverk-cli starts the helper through
# (kElevator in HELPER_PROCESS).
#   cmake -DGROFF=groff -DPAGE=talverk-cli.1 -DHELPER_PROCESS=helper_process.hpp
#         -P cli_page_names_the_elevator.cmake
file(READ ${HELPER_PROCESS} source)
if(NOT source MATCHES "kElevator = \"([a-z-]+)\"")
  message(FATAL_ERROR "no kElevator in ${HELPER_PROCESS}")
endif()
set(elevator ${CMAKE_MATCH_1})

# Plain text, each paragraph on one line.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=2000n ${PAGE}
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff cannot render ${PAGE}:\n${warnings}")
endif()

# One list item per line: what a CMake list would take for its own syntax goes first.
string(REGEX REPLACE "[][;\\]" " " page "${page}")
string(REPLACE "\n" ";" lines "${page}")
set(wrong "")
set(seen 0)
foreach(line IN LISTS lines)
  if(line MATCHES "looked for|password")
    math(EXPR seen "${seen} + 1")
    string(REGEX MATCHALL "[a-z][a-z0-9-]*\\([0-9]\\)" named "${line}")
    if(NOT named STREQUAL "${elevator}(1)")
      string(APPEND wrong "  ${line}\n")
    endif()
  endif()
endforeach()
if(seen EQUAL 0)
  message(FATAL_ERROR "${PAGE} says nowhere where ${elevator} is looked for")
endif()
if(wrong)
  message(FATAL_ERROR "${PAGE} names other programs than ${elevator}(1) there:\n${wrong}")
endif()
