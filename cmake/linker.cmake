# lld when installed (scripts/install-deps adds it): it links the app library and the test binaries in about
# half the time of the default GNU linker.
include(CheckLinkerFlag)
if(NOT WIN32)
  check_linker_flag(CXX "-fuse-ld=lld" MORVANTEL_HAS_LLD)
  if(MORVANTEL_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
