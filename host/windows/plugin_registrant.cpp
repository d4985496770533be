/*
 * Registers the program's plug-ins with a running engine. Each plug-in library exports one
 * function; a table pairs it with the plug-in's channel name, and the loop asks the engine for the
 * registrar of that name and passes it on.
 */
#include "plugin_registrant.h"

#include <engine/plugin_channels.h>

// The plug-in libraries' exports, linked when the program is loaded: Windows refuses to start the program when
// one of them is missing.
extern "C" {
void morvantel_audio_player_register(MorvantelPluginRegistrarRef registrar);
void morvantel_connectivity_register(MorvantelPluginRegistrarRef registrar);
void morvantel_secure_store_register(MorvantelPluginRegistrarRef registrar);
void morvantel_printing_register(MorvantelPluginRegistrarRef registrar);
void morvantel_sqlite_carrier_register(MorvantelPluginRegistrarRef registrar);
void morvantel_url_launcher_register(MorvantelPluginRegistrarRef registrar);
}

void registerPlugins(MorvantelEngineRef engine) {
    using namespace engine::plugins;
    // A further plug-in needs a row here and a declaration above. The name has to belong to the
    // function beside it, since the compiler cannot notice two swapped rows.
    const struct {
        const char* name;
        MorvantelPluginRegisterFunction registerPlugin;
    } plugins[] = {
        {kAudioPlayerPlugin, morvantel_audio_player_register},
        {kConnectivityPlugin, morvantel_connectivity_register},
        {kSecureStorePlugin, morvantel_secure_store_register},
        {kPrintingPlugin, morvantel_printing_register},
        {kSqliteCarrierPlugin, morvantel_sqlite_carrier_register},
        {kUrlLauncherPlugin, morvantel_url_launcher_register},
    };
    // Runs in table order, with a registrar fetched for each name.
    for (const auto& plugin : plugins)
        plugin.registerPlugin(morvantel_engine_get_plugin_registrar(engine, plugin.name));
}
