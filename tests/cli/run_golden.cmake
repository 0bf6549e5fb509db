# Runs CLI with ARGS ("|"-separated) in the current folder and compares its exit code with EXIT and
# its standard output and error, byte for byte, with the files OUT and ERR (empty when not given).
#   cmake -DCLI=... -DARGS=show|a.bin -DEXIT=0 [-DOUT=file] [-DERR=file] -P run_golden.cmake
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${CLI}" ${arguments} RESULT_VARIABLE exit OUTPUT_VARIABLE out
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
