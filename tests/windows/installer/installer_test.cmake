# The installer of the host's stand-in tree under wine (installer-test), in a prefix, a home and on a screen of its
# own, so it runs beside the host's wine tests. Included by cmake/windows_host.cmake.
add_test(NAME windows_installer
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/installer-test" "${CMAKE_SOURCE_DIR}/scripts/build-installer"
    "${windows_build}/bin" "${MORVANTEL_ASSETS_DIR}" "${windows_build}/installer-test"
    "${PROJECT_VERSION}+${MORVANTEL_BUILD_NUMBER}" "${MORVANTEL_COMPANY_NAME}" "${MORVANTEL_PRODUCT_NAME}")
set_tests_properties(windows_installer PROPERTIES TIMEOUT 600)
