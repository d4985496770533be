#pragma once

#include <QtCore/qglobal.h>

#if defined(MORVANTEL_APP_LIBRARY)
#define MORVANTEL_APP_EXPORT Q_DECL_EXPORT
#else
#define MORVANTEL_APP_EXPORT Q_DECL_IMPORT
#endif

extern "C" {
// Entry point that the engine resolves in the application library and calls once.
// argv holds the host's command-line arguments (after the program name) as UTF-8; the application reads none.
MORVANTEL_APP_EXPORT void morvantel_app_main(int argc, const char* const* argv);
}
