include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

# Warnings, hardening and sanitizers are per target, never directory-wide.
function(talverk_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror=switch)
  talverk_harden(${target})
  if(SANITIZERS)
    list(JOIN SANITIZERS "," _sanitizers)
    # The library's own checks catch an index past the end of a std::array or std::span that stays
    # inside its enclosing object, where AddressSanitizer sees nothing.
    target_compile_options(${target} PRIVATE -fsanitize=${_sanitizers} -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
    target_link_options(${target} PRIVATE -fsanitize=${_sanitizers})
  endif()
  # Coverage for libFuzzer everywhere; only the fuzz targets link its main.
  if(TALVERK_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A layer of the core: an object library whose sources include from src/.
function(talverk_layer name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  talverk_target_defaults(${name})
endfunction()

# How a test program compiles: file by file, since test files keep short names of their own in
# their anonymous namespaces that a unity batch would make clash, but with GoogleTest's headers
# precompiled once, by the first test program, for all of them.
function(talverk_test_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  get_property(host GLOBAL PROPERTY talverk_test_pch_host)
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY talverk_test_pch_host ${target})
  endif()
endfunction()

# One GoogleTest executable per layer. Every case is its own CTest entry, but for a cross build:
# there the program is one entry, since each start of its emulator (wine) costs far more than a
# case, and its output names every case and a failing one.
function(talverk_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} talverk_port_guard GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  talverk_target_defaults(${name})
  talverk_test_build(${name})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()

# A target's platform halves: the WINDOWS sources on Windows, the POSIX ones everywhere else.
function(talverk_platform_sources target)
  cmake_parse_arguments(ARG "" "" "WINDOWS;POSIX" ${ARGN})
  if(WIN32)
    target_sources(${target} PRIVATE ${ARG_WINDOWS})
  else()
    target_sources(${target} PRIVATE ${ARG_POSIX})
  endif()
endfunction()
