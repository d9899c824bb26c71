# Text files compiled into the program: tessarine_embed_text(HEADER NAME FILE
# [NAME FILE ...]) writes HEADER (under the build's generated/ folder) with
# one `inline constexpr char NAME[]` per FILE holding its bytes exactly. The
# files are read when CMake configures, and a change to one configures again.
function(tessarine_embed_text header)
  set(text "// Made by CMake from the files named below; edit those, not this.\n#pragma once\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name file)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    file(READ ${path} content)
    string(FIND "${content}" ")tessarine_embed\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${file} holds the embedding's closing delimiter")
    endif()
    string(APPEND text "\n// ${file}\ninline constexpr char ${name}[] = R\"tessarine_embed(${content})tessarine_embed\";\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  endwhile()
  set(out ${CMAKE_BINARY_DIR}/generated/${header})
  file(WRITE ${out}.new "${text}")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  file(REMOVE ${out}.new)
endfunction()
