
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/web/core/CoreApi.cpp" "web/CMakeFiles/tessarine-core.dir/core/CoreApi.cpp.o" "gcc" "web/CMakeFiles/tessarine-core.dir/core/CoreApi.cpp.o.d"
  "/work/main/web/core/WebSession.cpp" "web/CMakeFiles/tessarine-core.dir/core/WebSession.cpp.o" "gcc" "web/CMakeFiles/tessarine-core.dir/core/WebSession.cpp.o.d"
  "/work/main/web/core/ZipStore.cpp" "web/CMakeFiles/tessarine-core.dir/core/ZipStore.cpp.o" "gcc" "web/CMakeFiles/tessarine-core.dir/core/ZipStore.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build-wasm/CMakeFiles/tessarine_core.dir/DependInfo.cmake"
  "/work/main/build-wasm/CMakeFiles/tessarine_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
