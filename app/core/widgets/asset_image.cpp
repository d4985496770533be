#include "core/widgets/asset_image.h"

#include "engine/assets.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmapCache>

namespace {

QPixmap leer(const QString& key) {
    // Read in the format its name says: guessing it would load every image format plug-in.
    // A missing file is a null image, not a warning of the reader at every paint.
    QFile archivo(engine::assetPath(key));
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    QImageReader lector(&archivo, QFileInfo(key).suffix().toLower().toLatin1());
    lector.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lector.read());
}

QString claveOriginal(const QString& key) { return QStringLiteral("asset:") + key; }

}  // namespace

QPixmap assetPixmap(const QString& key) {
    const QString clave = claveOriginal(key);
    QPixmap pm;
    if (QPixmapCache::find(clave, &pm)) return pm;
    pm = leer(key);
    if (!pm.isNull()) QPixmapCache::insert(clave, pm);
    return pm;
}

QPixmap assetPixmapCuadrado(const QString& key, int lado, qreal dpr) {
    const int px = qMax(1, qRound(lado * dpr));
    const QString clave = QStringLiteral("asset:%1@%2").arg(key).arg(px);
    QPixmap pm;
    if (QPixmapCache::find(clave, &pm)) return pm;
    // Only the size shown is kept: the full-size image (a megabyte for the 512-pixel ones) is read again for
    // another size, unless someone keeps it (assetPixmap).
    QPixmap original;
    if (!QPixmapCache::find(claveOriginal(key), &original)) original = leer(key);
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
