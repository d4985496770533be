#include "core/widgets/asset_image.h"

#include "engine/assets.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmapCache>

QPixmap assetPixmap(const QString& key) {
    const QString clave = QStringLiteral("asset:") + key;
    QPixmap pm;
    if (QPixmapCache::find(clave, &pm)) return pm;
    // Read in the format its name says: guessing it would load every image format plug-in.
    QImageReader lector(engine::assetPath(key), QFileInfo(key).suffix().toLower().toLatin1());
    lector.setAutoDetectImageFormat(false);
    pm = QPixmap::fromImage(lector.read());
    if (!pm.isNull()) QPixmapCache::insert(clave, pm);
    return pm;
}

QPixmap assetPixmapCuadrado(const QString& key, int lado, qreal dpr) {
    const int px = qMax(1, qRound(lado * dpr));
    const QString clave = QStringLiteral("asset:%1@%2").arg(key).arg(px);
    QPixmap pm;
    if (QPixmapCache::find(clave, &pm)) return pm;
    const QPixmap original = assetPixmap(key);
    if (original.isNull()) return {};
    pm = original.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(clave, pm);
    return pm;
}

#include "core/theme/app_colors.h"

#include <QPainter>

AssetImage::AssetImage(const QString& key, int lado, QWidget* parent) : QWidget(parent), m_key(key), m_lado(lado) {
    setFixedSize(lado, lado);
}

void AssetImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap pm = assetPixmapCuadrado(m_key, m_lado, devicePixelRatioF());
    if (pm.isNull()) {
        p.setPen(QPen(AppColors::withOpacity(AppColors::mint, 0.6), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_lado * 0.2, m_lado * 0.2);
        return;
    }
    const QSizeF logico = QSizeF(pm.size()) / pm.devicePixelRatio();
    const QPointF origen((width() - logico.width()) / 2.0, (height() - logico.height()) / 2.0);
    p.drawPixmap(QRectF(origen, logico), pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
}
