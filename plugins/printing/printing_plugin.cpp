#include "printing_plugin.h"

#include "first_call_loader.h"

#include <engine/plugin_channels.h>

// Qt Pdf and Qt Print Support are loaded at the first document, not at start.
extern "C" void morvantel_printing_register(engine::PluginRegistrar* registrar) {
    plugin_common::registerOnFirstCall(registrar, QString::fromLatin1(engine::plugins::kPrintingChannel),
                                       QStringLiteral("printing_backend"), "morvantel_printing_backend_register");
}
