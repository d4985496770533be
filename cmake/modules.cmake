# CMake 3.25 with Ninja reruns moc only when a file it already knew changes: a header (or a .cpp with its own
# Q_OBJECT) added to a globbed folder would get no moc file at the next configure. The target's source list,
# written only when it changes and read back as a CMake file, is one of the files moc's step depends on.
function(morvantel_moc_ve_nuevos target sources)
  string(REPLACE ";" "\n#  " listado "${sources}")
  set(archivo "${CMAKE_BINARY_DIR}/modulos/${target}.cmake")
  file(CONFIGURE OUTPUT "${archivo}" CONTENT "# Sources of ${target}\n#  ${listado}\n" @ONLY)
  include("${archivo}")
endfunction()

# Unity builds: the sources of a module or test group compiled in batches, each batch one translation unit, so the
# headers are parsed and their templates instantiated once a batch instead of once a file. A file whose local names
# clash with a batch neighbour's is compiled on its own: it goes into the SKIP_UNITY_BUILD_INCLUSION list of its
# CMakeLists.txt (app/, tests/). scripts/unity-check finds the clashes that still compile (a neighbour's helper
# chosen by overload resolution); -DMORVANTEL_UNITY=OFF builds every file on its own.
option(MORVANTEL_UNITY "Build the app modules and the test groups in unity batches" ON)
set(MORVANTEL_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
function(morvantel_unity target)
  if(MORVANTEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MORVANTEL_UNITY_BATCH}
                                               UNITY_BUILD_MODE BATCH)
  endif()
endfunction()

# One static library per folder group of the app, so that a module and its tests build on their own.
# morvantel_module(NAME DIRS dir... [DEPS target...])
function(morvantel_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h")
    list(APPEND sources ${s})
  endforeach()
  set(target "app_${name}")
  add_library(${target} STATIC ${sources} "${CMAKE_CURRENT_SOURCE_DIR}/module_anchor.cpp")
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  morvantel_unity(${target})
  morvantel_moc_ve_nuevos(${target} "${sources}")
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/app" "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(${target} PUBLIC ${M_DEPS}
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
  morvantel_use_pch(app ${target})
  set_property(GLOBAL APPEND PROPERTY MORVANTEL_APP_MODULES ${target})
endfunction()

# The test code (not the app code it links) builds unoptimised in RelWithDebInfo: half the compile time of -O1
# (a third of -O2), with the same line tables; the app's libraries under test stay optimised.
set(MORVANTEL_TEST_OPTIONS "-O0" CACHE STRING
  "Compile options of the test code in RelWithDebInfo builds (empty: the same as the app)")
include("${CMAKE_CURRENT_LIST_DIR}/gtest_suites.cmake")

function(morvantel_test_options target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${MORVANTEL_TEST_OPTIONS}>")
endfunction()

# morvantel_test(NAME DIRS dir... DEPS target...) : one GoogleTest binary per test folder group.
function(morvantel_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h")
    list(APPEND sources ${s})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target "test_${name}")
  add_executable(${target} ${sources})
  morvantel_moc_ve_nuevos(${target} "${sources}")
  # QT_TESTCASE_BUILDDIR only feeds QFINDTESTDATA, relative to where ctest runs the test (its build folder):
  # "." keeps the folder's path out of the flags, so that a second build folder reuses the compiler cache.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON QT_TESTCASE_BUILDDIR ".")
  morvantel_unity(${target})
  target_link_libraries(${target} PRIVATE test_support ${T_DEPS})
  morvantel_test_options(${target})
  morvantel_use_pch(test ${target})
  morvantel_gtest_suites(${target} ${name})
endfunction()
