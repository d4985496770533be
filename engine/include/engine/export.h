/*
 * Exports marked engine symbols where MORVANTEL_ENGINE_LIBRARY is defined, and imports them
 * elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(MORVANTEL_ENGINE_LIBRARY)
#define ENGINE_EXPORT Q_DECL_EXPORT
#else
#define ENGINE_EXPORT Q_DECL_IMPORT
#endif
