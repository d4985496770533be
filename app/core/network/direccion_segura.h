#pragma once
// Addresses the backend sends for the system to open (a public link, a WhatsApp message): the system's handler
// would also start a local program for a file address, so only https with a host is opened, and "whatsapp:" where
// a WhatsApp address is expected. Read as encoded: what the backend escaped stays as it is; a stray blank or
// accent is escaped, not refused.
#include <QString>
#include <QUrl>

#include <optional>

std::optional<QUrl> direccionSegura(const QString& direccion, bool whatsapp = false);
