#include "sqlite_carrier_plugin.h"

#include <engine/plugin_registrar.h>

// Carries the SQLite library to the program's folder on Windows ("sqlite3.dll" beside the executable),
// where the application opens it by name. On Linux the application opens the system's libsqlite3 itself,
// so registering the name is all there is to do.
extern "C" void morvantel_sqlite_carrier_register(engine::PluginRegistrar* registrar) { (void)registrar; }
