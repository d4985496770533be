# The whole program cross-built for Windows: cmake/clang-mingw-w64.cmake over the prefix of
# scripts/build-windows-libs (scripts/build-windows runs both). The runnable tree is bin/: quelvora.exe beside
# engine.dll, the plug-ins and their back-ends, Qt's DLLs and plug-in folders, sqlite3.dll and qt.conf, and data\
# with app.dll and the assets. The tests run under wine64 (tests/windows/wine-run).
if(NOT MORVANTEL_WINDOWS_LIBS_PREFIX OR NOT EXISTS "${MORVANTEL_WINDOWS_LIBS_PREFIX}/lib/cmake/Qt6")
  message(FATAL_ERROR "No Windows libraries in \"${MORVANTEL_WINDOWS_LIBS_PREFIX}\": run scripts/build-windows-libs")
endif()
set(MORVANTEL_WINDOWS_LIBS_BIN "${MORVANTEL_WINDOWS_LIBS_PREFIX}/bin")

# Clang, over GCC's C++ library, as GCC compiles it: thread-local variables emulated (the library's std::call_once
# state is one) and type_info compared out of line (the library defines it so). A library that misses either fails to
# link: the Windows libraries link without them.
add_compile_options(-femulated-tls)
add_compile_definitions(__GXX_TYPEINFO_EQUALITY_INLINE=0)

# pkg-config reads the prefix's files, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${MORVANTEL_WINDOWS_LIBS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# GoogleTest from the sources of Debian's googletest package, as the host's tests build it.
if(MORVANTEL_BUILD_TESTS)
  include("${CMAKE_SOURCE_DIR}/cmake/windows_googletest.cmake")
  morvantel_windows_googletest()

  # Every Windows test runs under wine in one prefix of this build, made once (also for the listing of the suites
  # after each build of a test binary). Its libraries are found by wine's PATH: Qt's from the prefix, the engine and
  # the plug-ins from bin/. Wine takes the system's time zone from TZ: Argentina's, the zone the test main pins in
  # the C library too (tests/support/test_main.cpp).
  set(MORVANTEL_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  set(MORVANTEL_TEST_LAUNCHER env "TZ=<-03>3" "${CMAKE_SOURCE_DIR}/tests/windows/wine-run" --console
      "${MORVANTEL_WINE_PREFIX}" "${MORVANTEL_WINDOWS_LIBS_BIN}:${CMAKE_BINARY_DIR}/bin")
  # Wine passes no QT_* variable on: the platform is an argument.
  set(MORVANTEL_TEST_ARGUMENTS -platform offscreen)
  # A run's wine server and wine's own programs start before its tests and end after them.
  set(MORVANTEL_TEST_FIXTURE morvantel_wine)
  # Suites whose programs open real windows (the Win32 host embeds the view in its own): on Qt's Windows
  # platform, on a screen of their own, in a prefix of their own whose wine server ends with each (its
  # programs keep the screen of the process that started them), so one at a time.
  set(MORVANTEL_SCREEN_PREFIX "${CMAKE_BINARY_DIR}/wineprefix-pantalla")
  set(MORVANTEL_SCREEN_LOCK "${MORVANTEL_SCREEN_PREFIX}")
  set(MORVANTEL_SCREEN_TEST_LAUNCHER env "TZ=<-03>3" "${CMAKE_SOURCE_DIR}/tests/windows/wine-run" --screen
      "${MORVANTEL_SCREEN_PREFIX}" "${MORVANTEL_WINDOWS_LIBS_BIN}:${CMAKE_BINARY_DIR}/bin")
  set(MORVANTEL_SCREEN_TEST_ARGUMENTS -platform windows)
  set(MORVANTEL_SCREEN_SUITES HostTest QuelvoraStartup EmbeddedViewTest)
  # Cases wine cannot run, named in the README. A TLS server under wine: its Schannel cannot find a certificate's
  # chain for a server (CertFindChainInStore is a stub) nor import a CA without a key, so no wss connection of the
  # test's own server is made, whatever the client does.
  set(MORVANTEL_LEFT_OUT_CASES WebSocketClientTest.wssVaPorTlsYVerificaAlServidor)
endif()

# Qt's DLLs and plug-ins beside quelvora.exe, and a qt.conf that keeps Qt to that folder: without it Qt would also
# look in the prefix it was built into, which exists on this machine only.
set(morvantel_qt_runtime
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6PrintSupport.dll Qt6Multimedia.dll
  sqlite3.dll
  plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
  plugins/imageformats/qjpeg.dll plugins/imageformats/qwebp.dll plugins/imageformats/qgif.dll
  plugins/tls/qschannelbackend.dll
  plugins/networkinformation/qnetworklistmanager.dll
  plugins/multimedia/windowsmediaplugin.dll)
set(morvantel_qt_runtime_outputs)
foreach(file IN LISTS morvantel_qt_runtime)
  if(file MATCHES "^plugins/(.*)$")
    set(from "${MORVANTEL_WINDOWS_LIBS_PREFIX}/${file}")
    set(to "${CMAKE_BINARY_DIR}/bin/${CMAKE_MATCH_1}")
  else()
    set(from "${MORVANTEL_WINDOWS_LIBS_BIN}/${file}")
    set(to "${CMAKE_BINARY_DIR}/bin/${file}")
  endif()
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "The Windows libraries lack ${from}: run scripts/build-windows-libs")
  endif()
  add_custom_command(OUTPUT "${to}" COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${from}" "${to}"
    DEPENDS "${from}" VERBATIM)
  list(APPEND morvantel_qt_runtime_outputs "${to}")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/qt.conf.in" "[Paths]\nPrefix = .\nPlugins = .\n")
configure_file("${CMAKE_BINARY_DIR}/qt.conf.in" "${CMAKE_BINARY_DIR}/bin/qt.conf" COPYONLY)
add_custom_target(morvantel_windows_runtime ALL DEPENDS ${morvantel_qt_runtime_outputs})
