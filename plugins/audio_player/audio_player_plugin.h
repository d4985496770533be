#pragma once
// Audio player: plays short sound assets on the channel "morvantel/audio_player".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_audio_player_register(engine::PluginRegistrar* registrar);
}
