/*
 * Joins code and message into the what() text and recognises a missing plug-in by its code.
 */
#include "core/platform/platform_exception.h"

#include <engine/method_channel.h>

// The base initialises first, so what() is built before the strings are moved away.
PlatformException::PlatformException(QString code, QString message, QVariant details)
    : std::runtime_error((message.isEmpty() ? code : code + QStringLiteral(": ") + message).toStdString()),
      m_code(std::move(code)),
      m_message(std::move(message)),
      m_details(std::move(details)) {}

bool PlatformException::isMissingPlugin() const {
    return m_code == QLatin1String(engine::MethodResult::kMissingPlugin);
}
