# libFuzzer targets over what reads outside JSON (fuzz/). Off by default; clang only.
# Every target of such a build is instrumented, so it goes in a folder of its own:
#   cmake -S . -B build-fuzz -G Ninja -DMORVANTEL_FUZZ=ON && cmake --build build-fuzz --target fuzz
# (fuzz/run does both and runs the targets.)
option(MORVANTEL_FUZZ "Build the libFuzzer targets of fuzz/ (clang; instruments the whole build)" OFF)

if(MORVANTEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MORVANTEL_FUZZ needs clang (libFuzzer); this build uses ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # Coverage for the fuzzer and the sanitizers in every library the targets link; an undefined-behaviour
  # report stops the run, as a crash does, so the fuzzer keeps the input. Clang 14 cannot compile
  # coroutines with the function-type check ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The app's modules are defined later; target names are resolved when the build is generated.
  add_subdirectory("${CMAKE_SOURCE_DIR}/fuzz" "${CMAKE_BINARY_DIR}/fuzz")
endif()
