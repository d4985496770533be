#pragma once
// Awaiting one method call on a platform channel.
#include "core/platform/platform_exception.h"

#include <engine/platform_channel.h>

#include <QCoro/QCoroTask>

// The plug-in's value; its error, or "not implemented", as a PlatformException.
QCoro::Task<QVariant> invokePlatformMethod(QString channel, QString method, QVariant argument = {});
