/*
 * Exports marked functions while a plug-in is built and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(MORVANTEL_PLUGIN_BUILDING)
#define MORVANTEL_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define MORVANTEL_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

namespace engine {
class PluginRegistrar;
}
