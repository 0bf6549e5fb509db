# Debian's hardening flags (dpkg-buildflags with DEB_BUILD_MAINT_OPTIONS=hardening=+all) for every
# target of a native build: position-independent executables, a stack protector, fortified C
# library calls where the optimiser can see sizes, and relocations made read-only before main().
# Not under the sanitizers, which check those builds more closely and whose interceptors
# _FORTIFY_SOURCE's checking variants would bypass.
if(NOT WIN32 AND NOT SANITIZERS AND NOT TALVERK_FUZZ)
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE _pie_output LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker makes no position-independent executables: ${_pie_output}")
  endif()
  set(TALVERK_HARDENING ON)
endif()

function(talverk_harden target)
  if(NOT TALVERK_HARDENING)
    return()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # _FORTIFY_SOURCE needs the optimiser; glibc warns without it.
  target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_compile_options(${target} PRIVATE -fstack-protector-strong)
  target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endfunction()
