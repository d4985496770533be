#pragma once
// The audio player's part with Qt Multimedia, loaded at the first call of its channel (audio_player_plugin.h).
#include "plugin_export.h"

extern "C" {
// Takes over the channel "morvantel/audio_player" for the registrar's plug-in.
MORVANTEL_PLUGIN_EXPORT void morvantel_audio_player_backend_register(engine::PluginRegistrar* registrar);
}
