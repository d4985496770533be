/*
 * Paints a circle in one theme tone and, over it, an icon or a text in another. The factories go
 * through the private constructor and then set the content; the setters store values and ask for a
 * repaint. paintEvent resolves the tones to colours each time, so a theme change needs no new
 * values here.
 */
#include "core/widgets/disco.h"

#include "core/widgets/material_icon.h"

#include <QPainter>

Disco::Disco(int lado, Tono relleno, Tono tinta, QWidget* parent)
    : QWidget(parent), m_relleno(relleno), m_tinta(tinta) {
    setFixedSize(lado, lado);
    // Clicks fall through to the widget underneath, such as the row that holds the disc.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Disco* Disco::conIcono(int lado, Tono relleno, const QString& icono, int glifo, Tono tinta, QWidget* parent) {
    auto* d = new Disco(lado, relleno, tinta, parent);
    d->setIcono(icono, glifo);
    return d;
}

Disco* Disco::deFila(Tono relleno, const QString& icono, Tono tinta, QWidget* parent) {
    constexpr int kLado = 40;
    constexpr int kGlifo = 22;
    return conIcono(kLado, relleno, icono, kGlifo, tinta, parent);
}

Disco* Disco::conTexto(int lado, Tono relleno, const QString& texto, const QFont& fuente, Tono tinta, QWidget* parent) {
    auto* d = new Disco(lado, relleno, tinta, parent);
    d->setTexto(texto, fuente);
    return d;
}

// The ink is not used without content, so it simply repeats the fill.
Disco* Disco::punto(int lado, Tono relleno, QWidget* parent) { return new Disco(lado, relleno, relleno, parent); }

void Disco::setRelleno(Tono relleno) {
    m_relleno = relleno;
    update();
}

void Disco::setTinta(Tono tinta) {
    m_tinta = tinta;
    update();
}

void Disco::setIcono(const QString& icono, int glifo) {
    m_icono = icono;
    m_glifo = glifo;
    m_texto.clear();
    update();
}

void Disco::setTexto(const QString& texto, const QFont& fuente) {
    m_texto = texto;
    m_fuente = fuente;
    // paintEvent prefers the icon, so one left behind would hide the new text.
    m_icono.clear();
    update();
}

QColor Disco::relleno() const { return AppTheme::color(this, m_relleno.color, m_relleno.opacidad); }
QColor Disco::tinta() const { return AppTheme::color(this, m_tinta.color, m_tinta.opacidad); }

void Disco::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(relleno());
    p.drawEllipse(QRectF(rect()));
    if (!m_icono.isEmpty()) {
        // A glyph of 22 in a disc of 40 starts at (40 - 22) / 2 = 9.
        p.drawPixmap((width() - m_glifo) / 2, (height() - m_glifo) / 2,
                     pixmapMaterial(m_icono, tinta(), m_glifo, devicePixelRatioF()));
    } else if (!m_texto.isEmpty()) {
        p.setPen(tinta());
        p.setFont(m_fuente);
        p.drawText(rect(), Qt::AlignCenter, m_texto);
    }
}
