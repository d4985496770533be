# Extras of the engine tests: a stand-in application library that records what the engine hands it, and the
# programs and plug-ins the tests start.
add_library(engine_fixture_app SHARED "${CMAKE_CURRENT_LIST_DIR}/fixtures/fixture_app.cpp")
target_compile_definitions(engine_fixture_app PRIVATE MORVANTEL_ENGINE_FIXTURE_APP)
target_link_libraries(engine_fixture_app PRIVATE engine Qt6::Widgets)
set_target_properties(engine_fixture_app PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/engine_fixtures")

if(TARGET test_engine)
  get_property(plugin_targets GLOBAL PROPERTY MORVANTEL_PLUGIN_TARGETS)
  add_dependencies(test_engine engine_fixture_app morvantel_assets)
  target_link_libraries(test_engine PRIVATE ${plugin_targets} morvantel_plugin_common Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  target_compile_definitions(test_engine PRIVATE ENGINE_FIXTURE_APP="$<TARGET_FILE:engine_fixture_app>"
    MORVANTEL_TEST_ENGINE_DIR="${MORVANTEL_ENGINE_DIR}" MORVANTEL_TEST_PLUGINS_DIR="${MORVANTEL_PLUGINS_DIR}"
    MORVANTEL_TEST_CARRIER_PLUGIN="$<TARGET_FILE_NAME:sqlite_carrier_plugin>")
  if(TARGET quelvora)
    add_dependencies(test_engine quelvora)
    target_compile_definitions(test_engine PRIVATE QUELVORA_PROGRAM="$<TARGET_FILE:quelvora>")
  endif()
endif()

# The view embedded in a native window of the host needs a platform with foreign windows: that suite runs again
# on X11, on a virtual display (the offscreen run of every suite skips it). Its skip there would be a failure.
find_program(MORVANTEL_XVFB_RUN xvfb-run)
if(TARGET test_engine AND MORVANTEL_XVFB_RUN AND NOT WIN32)
  add_test(NAME engine/EmbeddedViewTest.x11
    COMMAND "${MORVANTEL_XVFB_RUN}" --auto-servernum --server-args=-screen\ 0\ 1280x1024x24
            env QT_QPA_PLATFORM=xcb "$<TARGET_FILE:test_engine>" --gtest_filter=EmbeddedViewTest.*)
  set_tests_properties(engine/EmbeddedViewTest.x11 PROPERTIES TIMEOUT 180
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* test"
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|\\[  SKIPPED \\]")
endif()
