/*
 * Decodes the host's arguments from UTF-8 and hands them to startup::arrancar.
 */
#include "app_main.h"

#include "startup/startup.h"

#include <QStringList>

extern "C" void morvantel_app_main(int argc, const char* const* argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromUtf8(argv[i]);
    startup::arrancar(args);
}
