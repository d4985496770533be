#pragma once
// Connectivity monitor: answers the connection kinds on "morvantel/connectivity" and pushes
// changes on "morvantel/connectivity/events".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_connectivity_register(engine::PluginRegistrar* registrar);
}
