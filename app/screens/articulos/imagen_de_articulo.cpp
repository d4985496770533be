/*
 * Shows one network picture in a box of fixed height, or a placeholder while there is none. The
 * constructor asks the shared downloader for the address; its finished signal leads to
 * seguirLaDescarga, which repaints the box or hides it. No image is kept here: each paint asks the
 * downloader for it again.
 */
#include "screens/articulos/imagen_de_articulo.h"

#include "core/theme/app_theme.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIconoMarcador = 48;

}  // namespace

ImagenDeArticulo::ImagenDeArticulo(QString direccion, int separacion, QWidget* parent)
    : QWidget(parent), m_direccion(std::move(direccion)) {
    setObjectName(QStringLiteral("imagen"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContentsMargins(0, 0, 0, separacion);
    setFixedHeight(kAlto + separacion);
    m_imagenes = &m_ref.read(imagenesDeRedProvider);
    // The signal carries the address that ended, so the endings of other pictures are left aside.
    // It is connected before the request, so that an ending during the request is not missed.
    connect(m_imagenes, &ImagenesDeRed::terminada, this, [this](const QString& d) {
        if (d == m_direccion) seguirLaDescarga();
    });
    m_imagenes->pedir(m_direccion);
    // The state is also read at once, so a download already marked as failed hides the box without
    // waiting for a signal.
    seguirLaDescarga();
}

void ImagenDeArticulo::seguirLaDescarga() {
    if (m_imagenes && m_imagenes->estado(m_direccion) == ImagenesDeRed::Estado::fallida) hide();
    update();
}

QSize ImagenDeArticulo::sizeHint() const { return {kAlto, kAlto + contentsMargins().bottom()}; }

QImage ImagenDeArticulo::imagen() const { return m_imagenes ? m_imagenes->imagen(m_direccion) : QImage(); }

bool ImagenDeArticulo::muestraImagen() const { return !imagen().isNull(); }

void ImagenDeArticulo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage img = imagen();
    const QRect area = contentsRect();
    if (img.isNull()) {
        // The placeholder while it loads: a tinted box with a picture glyph, the whole width.
        const QRectF caja = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(this, AppTheme::Color::borde, 0.35));
        p.drawRoundedRect(caja, kRadio, kRadio);
        const QPixmap glifo =
            pixmapMaterial(QStringLiteral("image"), AppTheme::color(this, AppTheme::Color::textoSecundario),
                           kIconoMarcador, devicePixelRatioF());
        // Back to logical units: a glyph of 96 pixels at a ratio of 2 measures 48, which is what
        // the centring needs.
        const QSizeF g = QSizeF(glifo.size()) / glifo.devicePixelRatio();
        p.drawPixmap(QPointF((area.width() - g.width()) / 2.0, (area.height() - g.height()) / 2.0), glifo);
        return;
    }
    // The picture whole, as large as the box lets it be, at the left like the texts under it.
    const QSizeF s = QSizeF(img.size()).scaled(QSizeF(area.size()), Qt::KeepAspectRatio);
    const QRectF destino(QPointF(0, 0), s);
    QPainterPath recorte;
    recorte.addRoundedRect(destino, kRadio, kRadio);
    p.setClipPath(recorte);
    p.drawImage(destino, img);
}
