# lld when installed (scripts/install-deps adds it): it links the app library and the test binaries in about
# half the time of the default GNU linker. The Windows cross-build links with it too (cmake/clang-mingw-w64.cmake):
# GNU ld warns of duplicate sections of different sizes in every link of clang's objects.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" MORVANTEL_HAS_LLD)
if(MORVANTEL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
