# The program used through its window under wine, from its installer (window-test): registered in the Windows
# build only. It builds the program a second time into window-test/, the one build whose backend address is a
# loopback one (the test backend's fixed port), and runs the Linux build's backend_de_prueba.
set(MORVANTEL_LINUX_BUILD_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH
  "The Linux build whose tests/backend_de_prueba serves the window test")
set(MORVANTEL_WINDOW_TEST_PORT 47613 CACHE STRING "The loopback port of the window test's backend")
add_test(NAME windows/window
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/window-test" --source "${CMAKE_SOURCE_DIR}"
    --build "${CMAKE_BINARY_DIR}/window-test" --linux-build "${MORVANTEL_LINUX_BUILD_DIR}"
    --port "${MORVANTEL_WINDOW_TEST_PORT}")
# The build of the second program is most of it when ccache is cold; the sync cycle's 120 s are in it too.
set_tests_properties(windows/window PROPERTIES TIMEOUT 3600)
