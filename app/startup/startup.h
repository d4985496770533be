#pragma once

#include <QStringList>

namespace startup {
// The application's start-up, run by the exported entry point.
void arrancar(const QStringList& args);
}
