/*
 * Gives pages their scaffold and a way to swap what they show. armar stacks the bar over the
 * refreshing area and wraps the content in a centring canvas; later renders go through reemplazar,
 * which exchanges one widget of a column and keeps its position. Tocable supplies the hover, press
 * and focus feedback that a subclass draws from its own paintEvent.
 */
#include "screens/notificaciones/marco_de_avisos.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace avisos {

namespace {

// Holds the content at most kAnchoMaximo wide and centred: the side margins grow with the width, so that
// the content keeps the layout's height-for-width (wrapped texts) that the scrolling area needs.
class LienzoCentrado : public QWidget {
public:
    explicit LienzoCentrado(QWidget* contenido) {
        m_fila = filaSinMargenes(this);
        m_fila->addWidget(contenido);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        // At 1000 wide each side gets (1000 - 820) / 2 = 90; under 820 the difference is negative
        // and the margins stay at 0.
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

QWidget* bloqueVacio(const QString& icono, C color, const QString& titulo, const QString& texto) {
    return new EstadoVacio(icono, color, titulo, texto);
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
        // The index has to be read before the removal: afterwards indexOf gives -1, and
        // insertWidget would put the new widget at the end.
        indice = capa->indexOf(viejo);
        capa->removeWidget(viejo);
        viejo->hide();
        viejo->setParent(nullptr);
        viejo->deleteLater();
    }
    capa->insertWidget(indice, nuevo);
    // viejo refers to the caller's own pointer, which must not keep naming the widget that awaits
    // deletion.
    viejo = nuevo;
}

Tocable::Tocable(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click does not leave the focus layer behind
    setAttribute(Qt::WA_Hover);
}

void Tocable::pintarCapa(QPainter& p, const QRectF& r, qreal radio) const {
    // Pressed wins over hovered, and focus only raises the result: hovered with focus gives 0.08,
    // pressed with focus stays at 0.10.
    qreal opacidad = isDown() ? 0.10 : underMouse() ? 0.05 : 0.0;
    if (hasFocus()) opacidad = std::max(opacidad, 0.08);
    if (opacidad == 0.0) return;
    QPainterPath forma;
    forma.addRoundedRect(r, radio, radio);
    p.fillPath(forma, AppTheme::color(this, C::titulo, opacidad));
}

}  // namespace avisos
