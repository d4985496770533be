#pragma once
// Connectivity monitor: answers the connection kinds on "morvantel/connectivity" and pushes
// changes on "morvantel/connectivity/events".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_connectivity_register(engine::PluginRegistrar* registrar);

// The same with `loadBackend` in place of loading Qt's default network-information backend (tests stand in a
// backend that blocks or fails with it). It runs on the plug-in's own thread, never on the caller's, and answers
// whether QNetworkInformation::instance() is now set.
MORVANTEL_PLUGIN_EXPORT void morvantel_connectivity_register_with_backend(engine::PluginRegistrar* registrar,
                                                                          bool (*loadBackend)());
}
