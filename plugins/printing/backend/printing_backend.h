#pragma once
// The printing plug-in's part with the dialogs, Qt Print Support and (not on Windows) Qt Pdf, loaded at the first
// call of its channel (printing_plugin.h).
#include "plugin_export.h"

extern "C" {
// Takes over the channel "morvantel/printing" for the registrar's plug-in.
MORVANTEL_PLUGIN_EXPORT void morvantel_printing_backend_register(engine::PluginRegistrar* registrar);
}
