#include "screens/notificaciones/marco_de_avisos.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace avisos {

namespace {

// Holds the content at most kAnchoMaximo wide and centred: the side margins grow with the width, so that
// the content keeps the layout's height-for-width (wrapped texts) that the scrolling area needs.
class LienzoCentrado : public QWidget {
public:
    explicit LienzoCentrado(QWidget* contenido) {
        m_fila = new QHBoxLayout(this);
        m_fila->setContentsMargins(0, 0, 0, 0);
        m_fila->addWidget(contenido);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        const int lado = std::max(0, (width() - kAnchoMaximo) / 2);
        m_fila->setContentsMargins(lado, 0, lado, 0);
        QWidget::resizeEvent(e);
    }

private:
    QHBoxLayout* m_fila;
};

}  // namespace

Marco armar(QWidget* pagina, const QString& titulo, QWidget* contenido, AreaRefrescable::Accion refrescar) {
    auto* capa = columna(pagina, {}, 0);
    auto* barra = new BarraDePagina(pagina, titulo);
    capa->addWidget(barra);

    auto* area = new AreaRefrescable(std::move(refrescar), pagina);
    area->setObjectName(QStringLiteral("area"));
    area->setContenido(new LienzoCentrado(contenido));
    capa->addWidget(area, 1);
    return {barra, area};
}

QWidget* bloqueVacio(const QString& icono, QRgb color, const QString& titulo, const QString& texto) {
    auto* bloque = new QWidget;
    bloque->setObjectName(QStringLiteral("vacio"));
    auto* col = columna(bloque, {24, 48, 24, 24}, 0);
    auto* imagen = new QLabel(bloque);
    imagen->setObjectName(QStringLiteral("icono"));
    imagen->setPixmap(pixmapMaterial(icono, AppColors::color(color), 64, bloque->devicePixelRatioF()));
    imagen->setAlignment(Qt::AlignCenter);
    col->addWidget(imagen);
    col->addSpacing(Espacio::m);
    auto* t = new QLabel(titulo, bloque);
    t->setObjectName(QStringLiteral("titulo"));
    t->setFont(AppFonts::estilo(Texto::subtitulo));
    t->setAlignment(Qt::AlignCenter);
    AppTheme::aplicarRol(t, AppTheme::Rol::textoPrincipal);
    col->addWidget(t);
    col->addSpacing(6);
    auto* linea = new QLabel(texto, bloque);
    linea->setObjectName(QStringLiteral("texto"));
    linea->setFont(AppFonts::estilo(Texto::cuerpo));
    linea->setAlignment(Qt::AlignCenter);
    linea->setWordWrap(true);
    AppTheme::aplicarRol(linea, AppTheme::Rol::textoSecundario);
    col->addWidget(linea);
    return bloque;
}

QVBoxLayout* columna(QWidget* w, const QMargins& margenes, int espacio) {
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(margenes);
    col->setSpacing(espacio);
    return col;
}

void reemplazar(QVBoxLayout* capa, QWidget*& viejo, QWidget* nuevo) {
    int indice = 0;
    if (viejo) {
        indice = capa->indexOf(viejo);
        capa->removeWidget(viejo);
        viejo->hide();
        viejo->setParent(nullptr);
        viejo->deleteLater();
    }
    capa->insertWidget(indice, nuevo);
    viejo = nuevo;
}

Tocable::Tocable(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click does not leave the focus layer behind
    setAttribute(Qt::WA_Hover);
}

void Tocable::pintarCapa(QPainter& p, const QRectF& r, qreal radio) const {
    qreal opacidad = isDown() ? 0.10 : underMouse() ? 0.05 : 0.0;
    if (hasFocus()) opacidad = std::max(opacidad, 0.08);
    if (opacidad == 0.0) return;
    QPainterPath forma;
    forma.addRoundedRect(r, radio, radio);
    p.fillPath(forma, AppColors::withOpacity(AppColors::darkText, opacidad));
}

Disco::Disco(const QColor& relleno, const QColor& tinta, QWidget* parent) : QWidget(parent), m_relleno(relleno), m_tinta(tinta) {
    setFixedSize(40, 40);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Disco* Disco::conIcono(const QColor& relleno, const QString& icono, const QColor& tinta, QWidget* parent) {
    auto* d = new Disco(relleno, tinta, parent);
    d->m_icono = icono;
    return d;
}

Disco* Disco::conTexto(const QColor& relleno, const QString& texto, const QColor& tinta, QWidget* parent) {
    auto* d = new Disco(relleno, tinta, parent);
    d->m_texto = texto;
    return d;
}

void Disco::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_relleno);
    p.drawEllipse(rect());
    if (!m_icono.isEmpty()) {
        constexpr int kGlifo = 22;
        p.drawPixmap((width() - kGlifo) / 2, (height() - kGlifo) / 2, pixmapMaterial(m_icono, m_tinta, kGlifo, devicePixelRatioF()));
        return;
    }
    p.setPen(m_tinta);
    // Four digits still fit the disc.
    p.setFont(AppFonts::estilo(m_texto.size() > 3 ? Texto::pequenoFuerte : Texto::lecturaFuerte));
    p.drawText(rect(), Qt::AlignCenter, m_texto);
}

}  // namespace avisos
