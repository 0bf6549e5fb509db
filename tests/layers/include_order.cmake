# Fails on an #include "folder/..." in SOURCE_DIR that runs up the folder order of README's layer
# list (a folder includes only itself and the folders listed below it) or reaches a folder that the
# order keeps apart from it, naming the file and line of each.
#   cmake -DSOURCE_DIR=<src> -DREADME=<README.md> -P include_order.cmake

# The root helper runs as root and is installed alone: it links no settings image, no emulator and
# nothing of the window.
set(kept_apart_portd editor describe emulator form keys image)
# The port backends reach the reader's bytes, never the settings image.
set(kept_apart_ports image)
# The simulated reader stands beside the real backends, never on them: a simulated transfer that
# reached /dev/port through them would touch the PC it runs on.
set(kept_apart_emulator ports)

file(STRINGS "${README}" readme_lines REGEX "^src/[a-z_]+/ ")
set(order "")
foreach(line IN LISTS readme_lines)
  string(REGEX REPLACE "^src/([a-z_]+)/ .*" "\\1" folder "${line}")
  list(APPEND order ${folder})
endforeach()
if(NOT order)
  message(FATAL_ERROR "${README} lists no src/ folders")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(faults 0)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "${SOURCE_DIR} holds no sources")
endif()
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" from "${source}")
  list(FIND order ${from} from_rank)
  if(from_rank EQUAL -1)
    message("src/${source}: ${from}/ is not in the layer list of ${README}")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^#include \"([a-z_]+)/")
      continue()
    endif()
    set(to ${CMAKE_MATCH_1})
    list(FIND order ${to} to_rank)
    list(FIND kept_apart_${from} ${to} kept_apart)
    if(to_rank EQUAL -1)
      message("src/${source}:${line_number}: ${to}/ is not in the layer list")
    elseif(to_rank LESS from_rank)
      message("src/${source}:${line_number}: ${from}/ includes ${to}/, which is above it")
    elseif(NOT kept_apart EQUAL -1)
      message("src/${source}:${line_number}: ${from}/ may not include ${to}/")
    else()
      continue()
    endif()
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) out of the layer order")
endif()
