file(REMOVE_RECURSE
  "CMakeFiles/tessarine-export.dir/tools/tessarine-export.cpp.o"
  "CMakeFiles/tessarine-export.dir/tools/tessarine-export.cpp.o.d"
  "tessarine-export.js"
  "tessarine-export.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessarine-export.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
