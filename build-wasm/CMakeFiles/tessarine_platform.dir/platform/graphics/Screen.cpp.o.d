CMakeFiles/tessarine_platform.dir/platform/graphics/Screen.cpp.o: \
  /work/main/platform/graphics/Screen.cpp \
  /work/main/platform/graphics/Screen.h
