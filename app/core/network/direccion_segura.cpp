#include "core/network/direccion_segura.h"

std::optional<QUrl> direccionSegura(const QString& direccion, bool whatsapp) {
    const QUrl url = QUrl::fromEncoded(direccion.trimmed().toUtf8(), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    const QString esquema = url.scheme().toLower();
    if (esquema == QStringLiteral("https") && !url.host().isEmpty()) return url;
    if (whatsapp && esquema == QStringLiteral("whatsapp")) return url;
    return std::nullopt;
}
