# MORVANTEL_HEADER_CHECK: every header of app/ compiled on its own, in a translation unit that includes only it (twice,
# for its guard), so that a header that misses an include fails the build instead of compiling by luck after another.
# No precompiled header and no unity batch: either would hide what is missing. The objects are never linked.
option(MORVANTEL_HEADER_CHECK "Compile each header of app/ on its own (target app_headers_alone)" OFF)

# morvantel_header_check(TARGET): the check over the headers below this folder, with TARGET's usage requirements.
function(morvantel_header_check target)
  if(NOT MORVANTEL_HEADER_CHECK)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(SORT headers)
  set(sources)
  foreach(h IN LISTS headers)
    set(unit "${CMAKE_BINARY_DIR}/headers_alone/${h}.cpp")
    # Rewritten only when its text changes, so a configure does not rebuild the check.
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${h}\"\n#include \"${h}\"\n" @ONLY)
    list(APPEND sources "${unit}")
  endforeach()
  add_library(app_headers_alone OBJECT ${sources})
  set_target_properties(app_headers_alone PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTORCC OFF
                                                     DISABLE_PRECOMPILE_HEADERS ON)
  target_include_directories(app_headers_alone PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(app_headers_alone PRIVATE ${target})
  # Only the parse matters: no code to optimise or describe.
  target_compile_options(app_headers_alone PRIVATE -O0 -g0)
endfunction()
