# MORVANTEL_SANITIZE: the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test --sanitize).
option(MORVANTEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MORVANTEL_SANITIZE)
  # clang 14 cannot emit the function-type check for coroutine frames ("Cannot represent a difference across
  # sections"): that one check is left out.
  set(morvantel_sanitizers -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined)
  add_compile_options(${morvantel_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${morvantel_sanitizers})
endif()
