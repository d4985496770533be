#include "startup/startup.h"

namespace startup {
void arrancar(const QStringList&) {}
}
