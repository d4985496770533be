#pragma once
// URL launcher: opens web, mail and phone links on the channel "morvantel/url_launcher".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_url_launcher_register(engine::PluginRegistrar* registrar);
}
