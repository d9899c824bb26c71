
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/canvas/FormShow.cpp" "CMakeFiles/tessarine_core.dir/canvas/FormShow.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/canvas/FormShow.cpp.o.d"
  "/work/main/canvas/PictureFit.cpp" "CMakeFiles/tessarine_core.dir/canvas/PictureFit.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/canvas/PictureFit.cpp.o.d"
  "/work/main/canvas/PictureLoad.cpp" "CMakeFiles/tessarine_core.dir/canvas/PictureLoad.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/canvas/PictureLoad.cpp.o.d"
  "/work/main/canvas/TextStamp.cpp" "CMakeFiles/tessarine_core.dir/canvas/TextStamp.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/canvas/TextStamp.cpp.o.d"
  "/work/main/export/Button1Click.cpp" "CMakeFiles/tessarine_core.dir/export/Button1Click.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/Button1Click.cpp.o.d"
  "/work/main/export/ExportNames.cpp" "CMakeFiles/tessarine_core.dir/export/ExportNames.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/ExportNames.cpp.o.d"
  "/work/main/export/ModernPage.cpp" "CMakeFiles/tessarine_core.dir/export/ModernPage.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/ModernPage.cpp.o.d"
  "/work/main/export/PageName.cpp" "CMakeFiles/tessarine_core.dir/export/PageName.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/PageName.cpp.o.d"
  "/work/main/export/PuzzleOptions.cpp" "CMakeFiles/tessarine_core.dir/export/PuzzleOptions.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/PuzzleOptions.cpp.o.d"
  "/work/main/export/PuzzlePage.cpp" "CMakeFiles/tessarine_core.dir/export/PuzzlePage.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/PuzzlePage.cpp.o.d"
  "/work/main/export/PuzzleSettings.cpp" "CMakeFiles/tessarine_core.dir/export/PuzzleSettings.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/export/PuzzleSettings.cpp.o.d"
  "/work/main/ui/Unit1.cpp" "CMakeFiles/tessarine_core.dir/ui/Unit1.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/ui/Unit1.cpp.o.d"
  "/work/main/ui/Unit2.cpp" "CMakeFiles/tessarine_core.dir/ui/Unit2.cpp.o" "gcc" "CMakeFiles/tessarine_core.dir/ui/Unit2.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build-wasm/CMakeFiles/tessarine_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
