file(REMOVE_RECURSE
  "CMakeFiles/tessarine_core.dir/canvas/FormShow.cpp.o"
  "CMakeFiles/tessarine_core.dir/canvas/FormShow.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/canvas/PictureFit.cpp.o"
  "CMakeFiles/tessarine_core.dir/canvas/PictureFit.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/canvas/PictureLoad.cpp.o"
  "CMakeFiles/tessarine_core.dir/canvas/PictureLoad.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/canvas/TextStamp.cpp.o"
  "CMakeFiles/tessarine_core.dir/canvas/TextStamp.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/Button1Click.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/Button1Click.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/ExportNames.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/ExportNames.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/ModernPage.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/ModernPage.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/PageName.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/PageName.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/PuzzleOptions.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/PuzzleOptions.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/PuzzlePage.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/PuzzlePage.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/export/PuzzleSettings.cpp.o"
  "CMakeFiles/tessarine_core.dir/export/PuzzleSettings.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/ui/Unit1.cpp.o"
  "CMakeFiles/tessarine_core.dir/ui/Unit1.cpp.o.d"
  "CMakeFiles/tessarine_core.dir/ui/Unit2.cpp.o"
  "CMakeFiles/tessarine_core.dir/ui/Unit2.cpp.o.d"
  "libtessarine_core.a"
  "libtessarine_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessarine_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
