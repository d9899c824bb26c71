
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/platform/controls/Choices.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/Choices.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/Choices.cpp.o.d"
  "/work/main/platform/controls/Dialogs.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/Dialogs.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/Dialogs.cpp.o.d"
  "/work/main/platform/controls/TApplication.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TApplication.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TApplication.cpp.o.d"
  "/work/main/platform/controls/TControl.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TControl.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TControl.cpp.o.d"
  "/work/main/platform/controls/TEdit.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TEdit.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TEdit.cpp.o.d"
  "/work/main/platform/controls/TForm.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TForm.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TForm.cpp.o.d"
  "/work/main/platform/controls/TImage.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TImage.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TImage.cpp.o.d"
  "/work/main/platform/controls/TMemo.cpp" "CMakeFiles/tessarine_platform.dir/platform/controls/TMemo.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/controls/TMemo.cpp.o.d"
  "/work/main/platform/graphics/BmpReader.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/BmpReader.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/BmpReader.cpp.o.d"
  "/work/main/platform/graphics/ExifOrientation.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/ExifOrientation.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/ExifOrientation.cpp.o.d"
  "/work/main/platform/graphics/FreeTypeFonts.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/FreeTypeFonts.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/FreeTypeFonts.cpp.o.d"
  "/work/main/platform/graphics/JpegCodec.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/JpegCodec.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/JpegCodec.cpp.o.d"
  "/work/main/platform/graphics/LoadLimits.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/LoadLimits.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/LoadLimits.cpp.o.d"
  "/work/main/platform/graphics/PictureFormats.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/PictureFormats.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/PictureFormats.cpp.o.d"
  "/work/main/platform/graphics/PngCodec.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/PngCodec.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/PngCodec.cpp.o.d"
  "/work/main/platform/graphics/Resample.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/Resample.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/Resample.cpp.o.d"
  "/work/main/platform/graphics/Screen.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/Screen.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/Screen.cpp.o.d"
  "/work/main/platform/graphics/TBitmap.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/TBitmap.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/TBitmap.cpp.o.d"
  "/work/main/platform/graphics/TCanvas.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/TCanvas.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/TCanvas.cpp.o.d"
  "/work/main/platform/graphics/TJPEGImage.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/TJPEGImage.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/TJPEGImage.cpp.o.d"
  "/work/main/platform/graphics/TPicture.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/TPicture.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/TPicture.cpp.o.d"
  "/work/main/platform/graphics/WebPCodec.cpp" "CMakeFiles/tessarine_platform.dir/platform/graphics/WebPCodec.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/graphics/WebPCodec.cpp.o.d"
  "/work/main/platform/sysutils/Cp932.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Cp932.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Cp932.cpp.o.d"
  "/work/main/platform/sysutils/Cp932Table.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Cp932Table.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Cp932Table.cpp.o.d"
  "/work/main/platform/sysutils/Exceptions.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Exceptions.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/Exceptions.cpp.o.d"
  "/work/main/platform/sysutils/FaultInjectingFileSystem.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/FaultInjectingFileSystem.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/FaultInjectingFileSystem.cpp.o.d"
  "/work/main/platform/sysutils/FileSystem.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/FileSystem.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/FileSystem.cpp.o.d"
  "/work/main/platform/sysutils/MemoryFileSystem.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/MemoryFileSystem.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/MemoryFileSystem.cpp.o.d"
  "/work/main/platform/sysutils/PathPieces.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/PathPieces.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/PathPieces.cpp.o.d"
  "/work/main/platform/sysutils/PosixCommandLine.cpp" "CMakeFiles/tessarine_platform.dir/platform/sysutils/PosixCommandLine.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/sysutils/PosixCommandLine.cpp.o.d"
  "/work/main/platform/web/BundledFonts.cpp" "CMakeFiles/tessarine_platform.dir/platform/web/BundledFonts.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/web/BundledFonts.cpp.o.d"
  "/work/main/platform/web/WebFileSystem.cpp" "CMakeFiles/tessarine_platform.dir/platform/web/WebFileSystem.cpp.o" "gcc" "CMakeFiles/tessarine_platform.dir/platform/web/WebFileSystem.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
