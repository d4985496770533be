#include "secure_store_plugin.h"

#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

// Registered for the host's fixed set of plug-ins, but unused: the application keeps its secure store with
// the platform's own file and encryption calls. It answers every call "not implemented" and keeps nothing,
// so no secret ever sits here.
extern "C" void morvantel_secure_store_register(engine::PluginRegistrar* registrar) {
    if (!registrar) return;
    engine::PlatformChannel(QString::fromLatin1(engine::plugins::kSecureStoreChannel), registrar->messenger())
        .setMethodCallHandler([](const engine::MethodCall&, engine::MethodReply reply) { reply.notImplemented(); },
                              registrar);
}
