# Registers one ctest test per GoogleTest suite of a test binary, named "<group>/<Suite>" (so `ctest -R
# core_state` runs a group): each process starts Qt and the app's libraries, about 0.1 s, which per test case
# would be most of the suite's time. The suites are listed after every build of the binary; a failing suite's
# output names its failing cases.
set(MORVANTEL_GTEST_SUITES_LISTER "${CMAKE_CURRENT_LIST_DIR}/gtest_suites_list.cmake")

function(morvantel_gtest_suites target group)
  set(lista "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(inclusion "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  # A cross-built binary runs through MORVANTEL_TEST_LAUNCHER with MORVANTEL_TEST_ARGUMENTS (Windows: wine, and the
  # platform as an argument), its tests needing the ctest fixture MORVANTEL_TEST_FIXTURE when there is one; the
  # suites named in MORVANTEL_SCREEN_SUITES run instead through MORVANTEL_SCREEN_TEST_LAUNCHER with MORVANTEL_SCREEN_TEST_ARGUMENTS (the
  # platform's own windows), one at a time (the ctest resource MORVANTEL_SCREEN_LOCK); the cases named in
  # MORVANTEL_LEFT_OUT_CASES ("Suite.Case") are not run; lists go to the script joined by "|".
  string(REPLACE ";" "|" lanzador "${MORVANTEL_TEST_LAUNCHER}")
  string(REPLACE ";" "|" argumentos "${MORVANTEL_TEST_ARGUMENTS}")
  string(REPLACE ";" "|" suites_de_pantalla "${MORVANTEL_SCREEN_SUITES}")
  string(REPLACE ";" "|" lanzador_de_pantalla "${MORVANTEL_SCREEN_TEST_LAUNCHER}")
  string(REPLACE ";" "|" argumentos_de_pantalla "${MORVANTEL_SCREEN_TEST_ARGUMENTS}")
  string(REPLACE ";" "|" fuera "${MORVANTEL_LEFT_OUT_CASES}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DBINARIO=$<TARGET_FILE:${target}>" "-DGRUPO=${group}" "-DSALIDA=${lista}"
            "-DLANZADOR=${lanzador}" "-DARGUMENTOS=${argumentos}" "-DACCESORIO=${MORVANTEL_TEST_FIXTURE}"
            "-DPANTALLA=${suites_de_pantalla}" "-DLANZADOR_PANTALLA=${lanzador_de_pantalla}"
            "-DARGUMENTOS_PANTALLA=${argumentos_de_pantalla}"
            "-DRECURSO_PANTALLA=${MORVANTEL_SCREEN_LOCK}" "-DFUERA=${fuera}"
            -P "${MORVANTEL_GTEST_SUITES_LISTER}"
    BYPRODUCTS "${lista}"
    VERBATIM)
  file(WRITE "${inclusion}"
    "if(EXISTS \"${lista}\")\n  include(\"${lista}\")\nelse()\n  add_test(${target}_SIN_COMPILAR ${target}_SIN_COMPILAR)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${inclusion}")
endfunction()
