# Runs CLI with ARGS ("|"-separated) in the current folder and compares its exit code with EXIT and
# its standard output and error, byte for byte, with the files OUT and ERR (empty when not given).
# EMULATOR ("|"-separated) runs a cross-built CLI; with CRLF on, the files' lines are expected to
# end in CR LF, as a Windows program's text output does.
#   cmake -DCLI=... -DARGS=show|a.bin -DEXIT=0 [-DOUT=file] [-DERR=file] [-DEMULATOR=env|wine]
#         [-DCRLF=1] -P run_golden.cmake
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${CLI}" ${arguments} RESULT_VARIABLE exit OUTPUT_VARIABLE out
                ERROR_VARIABLE err)

set(failures "")
if(NOT exit STREQUAL EXIT)
  string(APPEND failures "exit code ${exit}, expected ${EXIT}\n")
endif()
foreach(stream IN ITEMS OUT ERR)
  set(expected "")
  if(${stream})
    file(READ "${${stream}}" expected)
  endif()
  if(CRLF)
    string(REPLACE "\n" "\r\n" expected "${expected}")
  endif()
  string(TOLOWER ${stream} name)
  if(NOT ${name} STREQUAL expected)
    string(APPEND failures "standard ${name} differs from ${${stream}}\n--- got:\n${${name}}--- "
                           "expected:\n${expected}---\n")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" " " command "${arguments}")
  message(FATAL_ERROR "talverk-cli ${command}:\n${failures}")
endif()
