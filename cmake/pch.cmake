# Precompiled headers, each built once and reused by every target of its group (REUSE_FROM). Clang takes a
# reused header only when position independence and optimisation match, and accepts extra -D on the reusing
# side only: so each is held by a small target with the common flags and the fewest definitions. Qt's usage
# requirements compile every target that links it as PIC, programs too, so libraries and programs share one.
#   qt    the engine, the plug-ins, the host, the asset generator: the standard library and Qt
#   app   the app modules, the app, the benchmarks: and the JSON library, QCoro, the state container
#   test  the test binaries and the gallery: the app's and GoogleTest, QtTest
# Clang only (GCC is not the default here and checks its headers differently).
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a file that misses an include.
set(MORVANTEL_PCH OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(MORVANTEL_PCH ON)
endif()

set(morvantel_pch_dir "${CMAKE_CURRENT_LIST_DIR}/pch")

# morvantel_pch_holder(GROUP HEADER target...): the target holding GROUP's header, with the targets it uses.
function(morvantel_pch_holder group header)
  set(name morvantel_pch_${group})
  add_library(${name} OBJECT "${morvantel_pch_dir}/pch_holder.cpp")
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets ${ARGN})
  target_precompile_headers(${name} PRIVATE "${morvantel_pch_dir}/${header}")
  # Without timestamps, as ccache wants clang's precompiled headers.
  target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endfunction()

if(MORVANTEL_PCH)
  morvantel_pch_holder(qt qt_pch.h)
  morvantel_pch_holder(app morvantel_pch.h Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json)
  target_include_directories(morvantel_pch_app PRIVATE "${CMAKE_SOURCE_DIR}/app")
  if(MORVANTEL_BUILD_TESTS)
    if(NOT TARGET GTest::gtest)   # Windows builds it from its sources (cmake/windows_program.cmake)
      find_package(GTest REQUIRED)
    endif()
    morvantel_pch_holder(test morvantel_test_pch.h Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json GTest::gtest)
    # QtTest's headers without its definitions: those name the folder of the target that links it.
    target_include_directories(morvantel_pch_test PRIVATE "${CMAKE_SOURCE_DIR}/app")
    morvantel_test_options(morvantel_pch_test)
    target_include_directories(morvantel_pch_test SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
endif()

# morvantel_use_pch(GROUP target...): the targets reuse the group's precompiled header.
function(morvantel_use_pch group)
  if(NOT MORVANTEL_PCH)
    return()
  endif()
  foreach(t IN LISTS ARGN)
    target_precompile_headers(${t} REUSE_FROM morvantel_pch_${group})
  endforeach()
endfunction()
