# Script mode: lists the suites of BINARIO and writes their ctest tests, "GRUPO/<Suite>", to SALIDA. LANZADOR and
# ARGUMENTOS ("|" between items, may be empty) go before and after the binary, in the listing and in every test;
# ACCESORIO (may be empty) is a ctest fixture every test needs. The suites in PANTALLA ("|" between them, may be
# empty) run through LANZADOR_PANTALLA and ARGUMENTOS_PANTALLA instead, without ACCESORIO, holding the resource
# RECURSO_PANTALLA. The cases named in FUERA ("Suite.Case", "|" between them, may be empty) are left out.
cmake_policy(SET CMP0057 NEW)   # if(IN_LIST)
string(REPLACE "|" ";" lanzador "${LANZADOR}")
string(REPLACE "|" ";" argumentos "${ARGUMENTOS}")
string(REPLACE "|" ";" pantalla "${PANTALLA}")
string(REPLACE "|" ";" lanzador_pantalla "${LANZADOR_PANTALLA}")
string(REPLACE "|" ";" argumentos_pantalla "${ARGUMENTOS_PANTALLA}")
string(REPLACE "|" ";" fuera "${FUERA}")
# Listing only reads the binary, so a failed try (a wine server ending just as the program starts) is tried again,
# the later tries with wine's own error messages on; what a failed try printed is kept in the build's output.
foreach(intento RANGE 1 3)
  set(depuracion "")
  if(intento GREATER 1)
    set(depuracion MORVANTEL_WINEDEBUG=fixme-all)
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen ${depuracion} ${lanzador} "${BINARIO}" ${argumentos}
            --gtest_list_tests
    OUTPUT_VARIABLE salida ERROR_VARIABLE errores RESULT_VARIABLE resultado TIMEOUT 120)
  if(resultado EQUAL 0)
    break()
  endif()
  set(aviso "No se pudieron listar las pruebas de ${BINARIO} (intento ${intento}): ${resultado}\n"
            "salida:\n${salida}\nerrores:\n${errores}")
  if(intento EQUAL 3)
    message(FATAL_ERROR ${aviso})
  endif()
  message(WARNING ${aviso})
endforeach()

set(contenido "")
function(entre_corchetes salida)
  set(texto "")
  foreach(parte IN LISTS ARGN)
    string(APPEND texto "[==[${parte}]==] ")
  endforeach()
  set(${salida} "${texto}" PARENT_SCOPE)
endfunction()
entre_corchetes(antes ${lanzador})
entre_corchetes(antes_pantalla ${lanzador_pantalla})
entre_corchetes(despues ${argumentos})
entre_corchetes(despues_pantalla ${argumentos_pantalla})
string(REPLACE "\r" "" salida "${salida}")   # a Windows program's text output ends lines with CR LF
string(REPLACE "\n" ";" lineas "${salida}")
foreach(linea IN LISTS lineas)
  # A suite line is "Suite." (typed and parameterised suites add "  # TypeParam = ..."); cases are indented.
  if(linea MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(filtro "${suite}.*")
    set(negativos "")
    foreach(caso IN LISTS fuera)
      if(caso MATCHES "^${suite}\\.")
        list(APPEND negativos "${caso}")
      endif()
    endforeach()
    if(negativos)
      string(REPLACE ";" ":" negativos "${negativos}")
      string(APPEND filtro "-${negativos}")
    endif()
    if(suite IN_LIST pantalla)
      string(APPEND contenido
        "add_test([==[${GRUPO}/${suite}]==] ${antes_pantalla}\"${BINARIO}\" ${despues_pantalla}[==[--gtest_filter=${filtro}]==])\n"
        "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES TIMEOUT 180 RESOURCE_LOCK [==[${RECURSO_PANTALLA}]==])\n")
      continue()
    endif()
    string(APPEND contenido
      "add_test([==[${GRUPO}/${suite}]==] ${antes}\"${BINARIO}\" ${despues}[==[--gtest_filter=${filtro}]==])\n"
      "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES TIMEOUT 180 ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    if(ACCESORIO)
      string(APPEND contenido "set_tests_properties([==[${GRUPO}/${suite}]==] PROPERTIES FIXTURES_REQUIRED ${ACCESORIO})\n")
    endif()
  endif()
endforeach()
file(WRITE "${SALIDA}" "${contenido}")
