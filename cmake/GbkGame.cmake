# vx_gbk_game(TARGET SOURCE_DIR OUTPUT_DIR): a game folder as the engine runs
# it. Lua sources are kept in UTF-8 in the repository and converted to GBK
# here; every other file is copied unchanged. The files written are listed in
# ${target}_OUTPUTS for custom commands that build on them.
function(vx_gbk_game target source_dir output_dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  set(outputs)
  foreach(f ${files})
    set(out ${output_dir}/${f})
    get_filename_component(out_dir ${out} DIRECTORY)
    if(f MATCHES "\\.lua$")
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND iconv -f UTF-8 -t GBK ${source_dir}/${f} -o ${out}
        DEPENDS ${source_dir}/${f} VERBATIM)
    else()
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${source_dir}/${f} ${out}
        DEPENDS ${source_dir}/${f} VERBATIM)
    endif()
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${target}_OUTPUTS ${outputs} PARENT_SCOPE)
endfunction()
