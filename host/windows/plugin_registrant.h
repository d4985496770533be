#pragma once
#include <engine/engine_c_api.h>

// Registers the six native plug-ins with the engine, each with the registrar of its name, in the order the
// application expects: audio player, connectivity, secure store, printing, SQLite carrier, URL launcher.
void registerPlugins(MorvantelEngineRef engine);
