# Runs CLI with ARGS ("|"-separated) in the current folder and compares its exit code with EXIT and
# its standard output and error, byte for byte, with the files OUT and ERR (empty when not given).
# EMULATOR ("|"-separated) runs a cross-built CLI; with CRLF on, the files' lines are expected to
# end in CR LF, as a Windows program's text output does. The output goes through the files
# SCRATCH.out and SCRATCH.err, read as hexadecimal: OUTPUT_VARIABLE and a plain file(READ) would
# turn CR LF into LF.
#   cmake -DCLI=... -DARGS=show|a.bin -DEXIT=0 [-DOUT=file] [-DERR=file] -DSCRATCH=path
#         [-DEMULATOR=env|wine] [-DCRLF=1] -P run_golden.cmake
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${CLI}" ${arguments} RESULT_VARIABLE exit
                OUTPUT_FILE "${SCRATCH}.out" ERROR_FILE "${SCRATCH}.err")
foreach(name IN ITEMS out err)
  file(READ "${SCRATCH}.${name}" ${name})
  file(READ "${SCRATCH}.${name}" ${name}_hex HEX)
endforeach()
file(REMOVE "${SCRATCH}.out" "${SCRATCH}.err")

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
  string(HEX "${expected}" expected_hex)
  string(TOLOWER ${stream} name)
  if(NOT ${name}_hex STREQUAL expected_hex)
    string(APPEND failures "standard ${name} differs from ${${stream}}\n--- got:\n${${name}}--- "
                           "expected:\n${expected}---\n")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" " " command "${arguments}")
  message(FATAL_ERROR "talverk-cli ${command}:\n${failures}")
endif()
