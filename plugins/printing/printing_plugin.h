#pragma once
// Printing, saving and rasterising of PDF bytes on the channel "morvantel/printing".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_printing_register(engine::PluginRegistrar* registrar);
}
