# `talverk_gzip(FILE OUTPUT_VARIABLE)`: FILE compressed into the current build folder at build time,
# as man readers and Debian want it; -n leaves out the name and the time, so the same file always
# gives the same bytes. The compressed file's path goes into OUTPUT_VARIABLE.
function(talverk_gzip file output_variable)
  get_filename_component(name ${file} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${name}
    COMMAND gzip -9nf ${name}
    DEPENDS ${file}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${output_variable} ${output} PARENT_SCOPE)
endfunction()
