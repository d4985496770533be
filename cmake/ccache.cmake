# ccache when present, through cmake/ccache-launcher (the settings travel with the build). The build
# folder's path is mapped out of the debug information so that ccache need not hash it either.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(morvantel_launcher "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher" "${CMAKE_SOURCE_DIR}" "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${morvantel_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${morvantel_launcher})
  add_compile_options("-fdebug-prefix-map=${CMAKE_BINARY_DIR}=.")
endif()
