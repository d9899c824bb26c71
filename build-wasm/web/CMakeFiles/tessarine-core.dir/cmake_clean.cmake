file(REMOVE_RECURSE
  "../site/tessarine-core.js"
  "../site/tessarine-core.pdb"
  "CMakeFiles/tessarine-core.dir/core/CoreApi.cpp.o"
  "CMakeFiles/tessarine-core.dir/core/CoreApi.cpp.o.d"
  "CMakeFiles/tessarine-core.dir/core/WebSession.cpp.o"
  "CMakeFiles/tessarine-core.dir/core/WebSession.cpp.o.d"
  "CMakeFiles/tessarine-core.dir/core/ZipStore.cpp.o"
  "CMakeFiles/tessarine-core.dir/core/ZipStore.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessarine-core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
