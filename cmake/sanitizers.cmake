# MORVANTEL_SANITIZE: the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test --sanitize).
option(MORVANTEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MORVANTEL_SANITIZE)
  set(morvantel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${morvantel_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${morvantel_sanitizers})
endif()
