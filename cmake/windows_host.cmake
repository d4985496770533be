# The Windows host, cross-built with mingw-w64 into windows/ of this build (cmake/mingw-w64.cmake) and tested
# under wine and Xvfb; scripts/install-deps-windows installs them and scripts/test turns this on.
include(ExternalProject)
set(windows_build "${CMAKE_BINARY_DIR}/windows")
ExternalProject_Add(windows_host
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${windows_build}"
  CMAKE_ARGS
    "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake"
    "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
    # One setting each, read by the application and written into the host's version block.
    "-DMORVANTEL_BUILD_NUMBER=${MORVANTEL_BUILD_NUMBER}"
    "-DMORVANTEL_COMPANY_NAME=${MORVANTEL_COMPANY_NAME}"
    "-DMORVANTEL_PRODUCT_NAME=${MORVANTEL_PRODUCT_NAME}"
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

if(MORVANTEL_BUILD_TESTS)
  set(wine_run "${CMAKE_SOURCE_DIR}/tests/windows/wine-run")
  set(wine_prefix "${windows_build}/wineprefix")
  add_test(NAME windows_wine_prefix COMMAND "${wine_run}" --prepare "${wine_prefix}")
  set_tests_properties(windows_wine_prefix PROPERTIES FIXTURES_SETUP windows_wine TIMEOUT 300)
  # Three groups, each in one wine session (starting one costs seconds). They change the prefix's registry (DPI,
  # app mode), so they run one at a time. A group passes only when it ran tests and none failed: a filter that
  # matches nothing fails too.
  set(groups
    "host_code=Utf16ToUtf8Test.*:ScaleForDpiTest.*:TitleBarThemeTest.*:Win32WindowTest.*"
    "resources=Resources*"
    "program=ProgramTest.*")
  foreach(group IN LISTS groups)
    string(REPLACE "=" ";" parts "${group}")
    list(GET parts 0 name)
    list(GET parts 1 filter)
    add_test(NAME windows_host.${name}
      COMMAND "${wine_run}" "${wine_prefix}" "${windows_build}/bin/host_windows_tests.exe" "--gtest_filter=${filter}")
    set_tests_properties(windows_host.${name} PROPERTIES
      FIXTURES_REQUIRED windows_wine RESOURCE_LOCK windows_wine TIMEOUT 300
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* test"
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|wine-run:")
  endforeach()
  include("${CMAKE_SOURCE_DIR}/tests/windows/installer/installer_test.cmake")
endif()
