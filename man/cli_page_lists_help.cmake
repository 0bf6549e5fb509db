# Fails when the page leaves out a command or a long option that talverk-cli's --help, or one of
# its commands' --help, lists: each command as "talverk-cli COMMAND" (its SYNOPSIS line), each
# option anywhere.
#   cmake -DGROFF=groff -DCLI=talverk-cli -DPAGE=talverk-cli.1 -P cli_page_lists_help.cmake
function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "talverk-cli ${command} --help exited with ${result}")
  endif()
  set(${out} "${help}" PARENT_SCOPE)
endfunction()

function(long_options help out)
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
  set(${out} ${options} PARENT_SCOPE)
endfunction()

help_of(help)
string(FIND "${help}" "Subcommands:" start)
if(start LESS 0)
  message(FATAL_ERROR "talverk-cli --help lists no commands:\n${help}")
endif()
string(SUBSTRING "${help}" ${start} -1 listing)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" commands "${listing}")
string(REGEX REPLACE "\n  " "" commands "${commands}")
if(NOT commands)
  message(FATAL_ERROR "no command found in talverk-cli --help:\n${help}")
endif()

long_options("${help}" options)
foreach(command IN LISTS commands)
  help_of(command_help ${command})
  long_options("${command_help}" command_options)
  list(APPEND options ${command_options})
endforeach()
list(REMOVE_DUPLICATES options)

# Plain text, each paragraph on one line so that no option is hyphenated across two.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=2000n ${PAGE}
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff cannot render ${PAGE}:\n${warnings}")
endif()

set(missing "")
foreach(command IN LISTS commands)
  if(NOT page MATCHES "talverk-cli ${command}([^a-z0-9-]|$)")
    string(APPEND missing "  command ${command} (no \"talverk-cli ${command}\" line)\n")
  endif()
endforeach()
foreach(option IN LISTS options)
  if(NOT page MATCHES "${option}([^a-z0-9-]|$)")
    string(APPEND missing "  option ${option}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not describe what talverk-cli --help lists:\n${missing}")
endif()
