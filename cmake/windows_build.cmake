# The Windows cross-build (cmake/mingw-w64.cmake): quelvora.exe over the stand-in engine and plug-ins, and the
# tests that run them under wine. The application library and the real engine need a Windows build of Qt.
include(cmake/warnings.cmake)
include(cmake/ccache.cmake)

set(MORVANTEL_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
# Libraries and programs side by side: the host's libraries are linked when it is loaded, from its own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${MORVANTEL_BIN_DIR}")
configure_file(cmake/build_config.h.in "${CMAKE_BINARY_DIR}/generated/morvantel/build_config.h" @ONLY)

# The engine and plug-ins the host links here: stand-ins of the same C interface.
add_subdirectory(tests/windows/standin)
add_subdirectory(host)
if(MORVANTEL_BUILD_TESTS)
  add_subdirectory(tests/windows)
endif()
