# Lists the test functions and data rows of a built Qt Test executable (-datatags) and writes OUT,
# one CTest entry for each on each platform, as gtest_discover_tests does for GoogleTest:
#   PREFIX.<platform>.<function>[:<row>] (PREFIX.<function>[:<row>] on platform own)
#   cmake -DEXE=... -DPREFIX=... -DOUT=... -DPLATFORMS=offscreen|xcb -DWITH_XVFB=... -DLSAN=...
#         -DLABELS=a|b -DTIMEOUT=... -P discover_qt_tests.cmake
# Platforms: offscreen (Qt's own, no display), xcb (under an Xvfb of the entry's own), own (the
# executable brings its own display).
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{LSAN_OPTIONS} "suppressions=${LSAN}")
execute_process(COMMAND "${EXE}" -datatags RESULT_VARIABLE result OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} -datatags failed (${result}):\n${errors}")
endif()

string(REPLACE "|" ";" platforms "${PLATFORMS}")
string(REPLACE "|" ";" labels "${LABELS}")
# A row's tag may hold a semicolon, which would split the list of lines.
string(REPLACE ";" "<semicolon>" listing "${listing}")
string(REGEX MATCHALL "[^\n]+" lines "${listing}")

set(script "")
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
    message(FATAL_ERROR "${EXE} -datatags: unexpected line \"${line}\"")
  endif()
  set(selector "${CMAKE_MATCH_1}")
  if(CMAKE_MATCH_3)
    string(APPEND selector ":${CMAKE_MATCH_3}")
  endif()
  foreach(platform IN LISTS platforms)
    set(environment "LSAN_OPTIONS=suppressions=${LSAN}")
    set(entry_labels ${labels})
    if(platform STREQUAL "offscreen")
      set(command "[==[${EXE}]==]")
      string(PREPEND environment "QT_QPA_PLATFORM=offscreen;")
    elseif(platform STREQUAL "xcb")
      set(command "[==[${WITH_XVFB}]==] [==[${EXE}]==] -platform xcb")
      list(APPEND entry_labels xvfb)
    else()
      set(command "[==[${EXE}]==]")
    endif()
    if(platform STREQUAL "own")
      set(name "${PREFIX}.${selector}")
    else()
      set(name "${PREFIX}.${platform}.${selector}")
    endif()
    string(APPEND script "add_test([==[${name}]==] ${command} [==[${selector}]==])\n"
                         "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT "
                         "\"${environment}\" LABELS \"${entry_labels}\" TIMEOUT ${TIMEOUT})\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${script}")
