# Script mode: lists the suites of BINARIO and writes their ctest tests, "GRUPO/<Suite>", to SALIDA.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${BINARIO}" --gtest_list_tests
  OUTPUT_VARIABLE salida RESULT_VARIABLE resultado TIMEOUT 60)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "No se pudieron listar las pruebas de ${BINARIO}: ${resultado}")
endif()

set(contenido "")
string(REPLACE "\n" ";" lineas "${salida}")
foreach(linea IN LISTS lineas)
  # A suite line is "Suite." (typed and parameterised suites add "  # TypeParam = ..."); cases are indented.
  if(linea MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND contenido
      "add_test([==[${GRUPO}/${suite}]==] \"${BINARIO}\" [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES TIMEOUT 180 ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  endif()
endforeach()
file(WRITE "${SALIDA}" "${contenido}")
