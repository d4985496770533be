/*
 * Builds a dark scrolling layer around a centred column that its owner fills, and settles which
 * cover holds the keyboard focus. Stretches on all four sides keep the column in the middle while
 * there is room. Covers start hidden, and mostrar() is where the order given at construction
 * counts.
 */
#include "screens/gates/cubierta_oscura.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {
constexpr int kAnchoDeCubierta = 420;
}

CubiertaOscura::CubiertaOscura(int orden, QWidget* parent) : OverlayLayer(parent), m_orden(orden) {
    auto* capa = columnaSinMargenes(this);
    auto* desplazable = areaDesplazable("desplazable", Desplazamiento::vertical, this);
    capa->addWidget(desplazable);

    auto* lienzo = new QWidget;
    auto* centro = new QVBoxLayout(lienzo);
    centro->setContentsMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl);
    auto* fila = new QHBoxLayout;
    m_contenido = new QWidget(lienzo);
    m_contenido->setObjectName(QStringLiteral("columna"));
    m_contenido->setMaximumWidth(kAnchoDeCubierta);
    m_contenido->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_columna = columnaSinMargenes(m_contenido);
    // The column's stretch of 100 against 1 on each side lets it fill a narrow row. In a row 1000
    // wide it stops at its maximum of 420, and the sides share the other 580.
    fila->addStretch(1);
    fila->addWidget(m_contenido, 100);
    fila->addStretch(1);
    centro->addStretch(1);
    centro->addLayout(fila);
    centro->addStretch(1);
    desplazable->setWidget(lienzo);

    AppTheme::aplicarOscuro(this);
    hide();
}

void CubiertaOscura::mostrar(bool visible) {
    // isHidden() tells whether the cover itself was hidden, even while its window is not on
    // screen; isVisible() would then report a shown cover as not shown.
    if (visible == !isHidden()) return;
    setVisible(visible);
    if (!visible) return;
    // Climbs from the focused widget through its parents. If that meets a visible cover of a
    // higher order, the focus stays there: a cover of order 10 takes nothing from one of order 20.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto* otra = qobject_cast<CubiertaOscura*>(w);
        if (otra && otra != this && otra->isVisible() && otra->orden() > m_orden) return;
    }
    enfocarPrimero(m_contenido);
}

QLabel* agregarEncabezado(QVBoxLayout* columna, QWidget* parent, const QString& icono, const QString& titulo) {
    auto* imagen = new QLabel(parent);
    imagen->setObjectName(QStringLiteral("icono"));
    // The icon is drawn once, with the colour and pixel ratio `parent` has at this moment.
    imagen->setPixmap(
        pixmapMaterial(icono, AppTheme::color(parent, C::tenueSobreOscuro), 56, parent->devicePixelRatioF()));
    imagen->setAlignment(Qt::AlignCenter);
    columna->addWidget(imagen);
    columna->addSpacing(Espacio::l);
    auto* texto =
        etiquetaDeTema(titulo, AppFonts::estilo(Texto::tituloFuerte), AppTheme::Rol::titulo, parent, "titulo");
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    columna->addWidget(texto);
    columna->addSpacing(Espacio::m);
    return texto;
}
