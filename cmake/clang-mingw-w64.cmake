# Cross-build for 64-bit Windows with Debian's clang 14 and lld, over the mingw-w64 headers and GCC 12's C++ library
# of the POSIX-threads variant (the one the mingw-w64 g++ build uses too). The Windows libraries the program links
# (Qt, QCoro, SQLite...) come from scripts/build-windows-libs; its prefix is MORVANTEL_WINDOWS_LIBS_PREFIX (a
# setting or the environment; `scripts/build-windows-libs --print-prefix` prints it).
#   cmake -S . -B build-win -G Ninja --toolchain cmake/clang-mingw-w64.cmake \
#     -DMORVANTEL_WINDOWS_LIBS_PREFIX="$(scripts/build-windows-libs --print-prefix)"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MORVANTEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(MORVANTEL_MINGW_ROOT /usr/${MORVANTEL_MINGW_TRIPLE})
set(MORVANTEL_MINGW_GCC_DIR /usr/lib/gcc/${MORVANTEL_MINGW_TRIPLE}/12-posix)

if(NOT MORVANTEL_WINDOWS_LIBS_PREFIX AND DEFINED ENV{MORVANTEL_WINDOWS_LIBS_PREFIX})
  set(MORVANTEL_WINDOWS_LIBS_PREFIX "$ENV{MORVANTEL_WINDOWS_LIBS_PREFIX}")
endif()
# The checks CMake compiles in their own projects read this file again: they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANTEL_WINDOWS_LIBS_PREFIX)

find_program(MORVANTEL_CLANG NAMES clang-14 clang)
find_program(MORVANTEL_CLANGXX NAMES clang++-14 clang++)
find_program(MORVANTEL_LLD NAMES ld.lld-14 ld.lld)
find_program(MORVANTEL_MINGW_RC ${MORVANTEL_MINGW_TRIPLE}-windres)
find_program(MORVANTEL_MINGW_AR ${MORVANTEL_MINGW_TRIPLE}-ar)
find_program(MORVANTEL_MINGW_RANLIB ${MORVANTEL_MINGW_TRIPLE}-ranlib)
find_program(MORVANTEL_MINGW_STRIP ${MORVANTEL_MINGW_TRIPLE}-strip)
find_program(MORVANTEL_MINGW_OBJDUMP ${MORVANTEL_MINGW_TRIPLE}-objdump)
if(NOT MORVANTEL_CLANG OR NOT MORVANTEL_CLANGXX OR NOT MORVANTEL_LLD OR NOT MORVANTEL_MINGW_RC
   OR NOT EXISTS "${MORVANTEL_MINGW_GCC_DIR}/include/c++")
  message(FATAL_ERROR "clang, lld or mingw-w64 (g++ posix, windres) not found: run scripts/install-deps-windows")
endif()

set(CMAKE_C_COMPILER "${MORVANTEL_CLANG}")
set(CMAKE_CXX_COMPILER "${MORVANTEL_CLANGXX}")
set(CMAKE_C_COMPILER_TARGET ${MORVANTEL_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MORVANTEL_MINGW_TRIPLE})
set(CMAKE_RC_COMPILER "${MORVANTEL_MINGW_RC}")
set(CMAKE_AR "${MORVANTEL_MINGW_AR}" CACHE FILEPATH "")
set(CMAKE_RANLIB "${MORVANTEL_MINGW_RANLIB}" CACHE FILEPATH "")
set(CMAKE_STRIP "${MORVANTEL_MINGW_STRIP}" CACHE FILEPATH "")
set(CMAKE_OBJDUMP "${MORVANTEL_MINGW_OBJDUMP}" CACHE FILEPATH "")

# clang looks for the C++ library under the mingw-w64 root, where Debian does not put it: its folders are named.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
  "${MORVANTEL_MINGW_GCC_DIR}/include/c++"
  "${MORVANTEL_MINGW_GCC_DIR}/include/c++/${MORVANTEL_MINGW_TRIPLE}"
  "${MORVANTEL_MINGW_GCC_DIR}/include/c++/backward")
# The run-times of gcc, of the C++ library and of the threads go into each program and library: nothing of the
# toolchain is shipped beside them. The C++ library's threads and one-time statics call winpthread (lld takes a
# library named before the objects that need it).
set(morvantel_link "-fuse-ld=lld -static -L${MORVANTEL_MINGW_GCC_DIR} -lwinpthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${morvantel_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${morvantel_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${morvantel_link}")

set(CMAKE_FIND_ROOT_PATH "${MORVANTEL_MINGW_ROOT}")
if(MORVANTEL_WINDOWS_LIBS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${MORVANTEL_WINDOWS_LIBS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, rcc, uic, qsb) run on this machine: Debian's Qt of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
