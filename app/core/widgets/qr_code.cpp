/*
 * Encodes a text as a matrix of modules and paints that matrix as filled squares. matrizQr and
 * pintarQr are independent of any widget; QrWidget joins them, encoding once when its text changes
 * and painting the stored matrix on each paint event.
 */
#include "core/widgets/qr_code.h"

#include <qrcodegen.hpp>

#include <QPainter>

#include <cmath>
#include <stdexcept>

MatrizQr matrizQr(const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    try {
        const auto segmentos = qrcodegen::QrSegment::makeSegments(utf8.constData());
        // The -1 lets the library choose the mask.
        const auto qr =
            qrcodegen::QrCode::encodeSegments(segmentos, qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::MIN_VERSION,
                                              qrcodegen::QrCode::MAX_VERSION, -1, false);
        MatrizQr m;
        m.lado = qr.getSize();
        m.modulos.resize(std::size_t(m.lado) * std::size_t(m.lado));
        for (int y = 0; y < m.lado; ++y)
            for (int x = 0; x < m.lado; ++x)
                m.modulos[std::size_t(y) * std::size_t(m.lado) + std::size_t(x)] = qr.getModule(x, y);
        return m;
    } catch (const qrcodegen::data_too_long&) {
        // A text too long even for the largest version gives an empty matrix, which pintarQr
        // skips.
        return {};
    }
}

void pintarQr(QPainter& p, const QRectF& area, const MatrizQr& matriz, const QColor& color) {
    if (matriz.vacia() || area.isEmpty()) return;
    // The shorter side sets the module size; the code starts at the top left of `area` and isn't
    // centred.
    const qreal paso = qMin(area.width(), area.height()) / matriz.lado;
    // Neighbours share a rounded edge. With 21 modules across 200 the step is 9.52 and the edges
    // fall on 0, 10, 19 and 29, so widths alternate between 10 and 9 without gaps.
    auto borde = [paso](qreal origen, int i) { return std::round(origen + i * paso); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < matriz.lado; ++y) {
        const qreal y0 = borde(area.top(), y), y1 = borde(area.top(), y + 1);
        for (int x = 0; x < matriz.lado; ++x) {
            if (!matriz.oscuro(x, y)) continue;
            const qreal x0 = borde(area.left(), x), x1 = borde(area.left(), x + 1);
            p.fillRect(QRectF(x0, y0, x1 - x0, y1 - y0), color);
        }
    }
    p.restore();
}

QrWidget::QrWidget(int lado, int margen, QWidget* parent) : QWidget(parent), m_margen(margen) {
    setFixedSize(lado, lado);
    setAttribute(Qt::WA_TranslucentBackground);
}

void QrWidget::setTexto(const QString& texto) {
    if (texto == m_texto) return;
    m_texto = texto;
    m_matriz = matrizQr(texto);
    update();
}

void QrWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintarQr(p, QRectF(rect()).adjusted(m_margen, m_margen, -m_margen, -m_margen), m_matriz, QColor(Qt::black));
}
