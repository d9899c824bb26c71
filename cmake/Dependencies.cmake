# The libraries the platform layer links, as the targets dep::jpeg,
# dep::png, dep::webp, dep::zlib and, where the platform draws text with
# them, dep::freetype and dep::fontconfig; and dep::utf8proc, which the
# sender's message is counted with. They come from the system through
# pkg-config, or, with TESSARINE_THIRD_PARTY naming a folder that
# scripts/third-party.sh made, from the static builds there (instrumented for
# fuzzing, or built for Windows or WebAssembly).
set(TESSARINE_THIRD_PARTY "" CACHE PATH "Static third-party builds to link instead of the system's libraries")

function(tessarine_static_dependency name library)
  set(path ${TESSARINE_THIRD_PARTY}/lib/${library})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: run scripts/third-party.sh for this target")
  endif()
  add_library(dep::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(dep::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TESSARINE_THIRD_PARTY}/include
                        INTERFACE_LINK_LIBRARIES "${path};${ARGN}")
endfunction()

if(TESSARINE_THIRD_PARTY)
  if(EXISTS ${TESSARINE_THIRD_PARTY}/lib/libz.a)
    tessarine_static_dependency(zlib libz.a)
  else()
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)  # Debian's libz-mingw-w64-dev for Windows
    add_library(dep::zlib ALIAS ZLIB::ZLIB)
  endif()
  tessarine_static_dependency(jpeg libjpeg.a)
  tessarine_static_dependency(png libpng16.a dep::zlib)
  find_package(Threads REQUIRED)
  if(EXISTS ${TESSARINE_THIRD_PARTY}/lib/libwebp.a)
    tessarine_static_dependency(webp libwebp.a Threads::Threads)
  else()  # the decoder alone, all the programs use
    tessarine_static_dependency(webp libwebpdecoder.a Threads::Threads)
  endif()
  if(EXISTS ${TESSARINE_THIRD_PARTY}/lib/libutf8proc.a)
    tessarine_static_dependency(utf8proc libutf8proc.a)
    set_property(TARGET dep::utf8proc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
  endif()
  if(EXISTS ${TESSARINE_THIRD_PARTY}/lib/libfreetype.a)
    tessarine_static_dependency(freetype libfreetype.a dep::zlib)
    set_property(TARGET dep::freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                 ${TESSARINE_THIRD_PARTY}/include/freetype2)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  add_library(dep::jpeg ALIAS PkgConfig::JPEG)
  add_library(dep::png ALIAS PkgConfig::PNG)
  add_library(dep::webp ALIAS PkgConfig::WEBP)
  add_library(dep::zlib ALIAS PkgConfig::ZLIB)
endif()

# Text through FreeType, found by fontconfig, on Linux; the fuzzing build
# links the system's, as its fuzzers never draw text.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET dep::freetype)
    pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
    add_library(dep::freetype ALIAS PkgConfig::FREETYPE)
  endif()
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  add_library(dep::fontconfig ALIAS PkgConfig::FONTCONFIG)
  if(NOT TARGET dep::utf8proc)  # the fuzzing build's too: its fuzzers never count a message
    pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
    add_library(dep::utf8proc ALIAS PkgConfig::UTF8PROC)
  endif()
endif()
