# Script mode: lists the suites of BINARIO and writes their ctest tests, "GRUPO/<Suite>", to SALIDA. LANZADOR and
# ARGUMENTOS ("|" between items, may be empty) go before and after the binary, in the listing and in every test;
# ACCESORIO (may be empty) is a ctest fixture every test needs.
string(REPLACE "|" ";" lanzador "${LANZADOR}")
string(REPLACE "|" ";" argumentos "${ARGUMENTOS}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen ${lanzador} "${BINARIO}" ${argumentos} --gtest_list_tests
  OUTPUT_VARIABLE salida RESULT_VARIABLE resultado TIMEOUT 120)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "No se pudieron listar las pruebas de ${BINARIO}: ${resultado}")
endif()

set(contenido "")
set(antes "")
foreach(parte IN LISTS lanzador)
  string(APPEND antes "[==[${parte}]==] ")
endforeach()
set(despues "")
foreach(parte IN LISTS argumentos)
  string(APPEND despues " [==[${parte}]==]")
endforeach()
string(REPLACE "\r" "" salida "${salida}")   # a Windows program's text output ends lines with CR LF
string(REPLACE "\n" ";" lineas "${salida}")
foreach(linea IN LISTS lineas)
  # A suite line is "Suite." (typed and parameterised suites add "  # TypeParam = ..."); cases are indented.
  if(linea MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND contenido
      "add_test([==[${GRUPO}/${suite}]==] ${antes}\"${BINARIO}\"${despues} [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES TIMEOUT 180 ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    if(ACCESORIO)
      string(APPEND contenido "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES FIXTURES_REQUIRED ${ACCESORIO})\n")
    endif()
  endif()
endforeach()
file(WRITE "${SALIDA}" "${contenido}")
