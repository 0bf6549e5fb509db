# CLI11 is header-only, so a cross build takes Debian's headers (libcli11-dev) from the build
# machine. Only the CLI/ folder is copied out: the rest of /usr/include belongs to glibc and would
# shadow the target's own headers.
find_path(TALVERK_HOST_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_cli11_copy ${CMAKE_BINARY_DIR}/host-headers)
file(COPY ${TALVERK_HOST_CLI11_INCLUDE}/CLI DESTINATION ${_cli11_copy})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${_cli11_copy})
