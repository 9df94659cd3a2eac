# robik_add_resource_module(NAME target OUTPUT path DIRS dir...)
# Builds a binary resource module (the form of language.rrs) from the files of the given folders;
# a file keeps its path below its folder, and a later folder's file wins over an earlier one's.
function(robik_add_resource_module)
  cmake_parse_arguments(M "" "NAME;OUTPUT" "DIRS" ${ARGN})
  set(entries "")
  set(depends "")
  set(seen "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.json ${dir}/*.png ${dir}/*.svg)
    foreach(file IN LISTS files)
      list(FIND seen ${file} index)
      if(NOT index EQUAL -1)
        list(REMOVE_AT seen ${index})
        list(REMOVE_AT entries ${index})
        list(REMOVE_AT depends ${index})
      endif()
      list(APPEND seen ${file})
      list(APPEND entries "    <file alias=\"${file}\">${dir}/${file}</file>")
      list(APPEND depends ${dir}/${file})
    endforeach()
  endforeach()
  list(JOIN entries "\n" body)
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${body}\n  </qresource>\n</RCC>\n")
  get_filename_component(output_dir ${M_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${M_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND Qt6::rcc --binary --no-zstd ${qrc} -o ${M_OUTPUT}
    DEPENDS ${qrc} ${depends}
    COMMENT "Building resource module ${M_OUTPUT}"
    VERBATIM)
  add_custom_target(${M_NAME} ALL DEPENDS ${M_OUTPUT})
endfunction()
