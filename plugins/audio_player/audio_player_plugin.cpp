#include "audio_player_plugin.h"

#include "first_call_loader.h"

#include <engine/plugin_channels.h>

// Qt Multimedia (and the sound server it connects to) is loaded at the first sound, not at start.
extern "C" void morvantel_audio_player_register(engine::PluginRegistrar* registrar) {
    plugin_common::registerOnFirstCall(registrar, QString::fromLatin1(engine::plugins::kAudioPlayerChannel),
                                       QStringLiteral("audio_player_backend"),
                                       "morvantel_audio_player_backend_register");
}
