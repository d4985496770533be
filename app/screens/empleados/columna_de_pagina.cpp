/*
 * Lays out a page as a bar that stays in place above a scroll area, and returns the layout of the
 * inner column. The nesting is scroll area, container, centring widget, column, and the caller
 * adds its fields to that last one.
 */
#include "screens/empleados/columna_de_pagina.h"

#include "core/theme/medidas.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"

#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* columnaDePagina(QWidget* pagina, const QString& titulo) {
    constexpr int kAnchoMaximo = 560;
    auto* raiz = columnaSinMargenes(pagina);
    raiz->addWidget(new BarraDePagina(pagina, titulo));

    auto* area = new QScrollArea(pagina);
    area->setObjectName(QStringLiteral("desplazable"));
    // Makes the container follow the viewport's width; otherwise it would keep its own size and
    // the column could not be centred in the page.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* contenedor = new QWidget;
    auto* centro = new ColumnaCentrada(kAnchoMaximo, contenedor);
    auto* columna = new QWidget(contenedor);
    columna->setObjectName(QStringLiteral("columna"));
    auto* col = new QVBoxLayout(columna);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::xxl);
    centro->setWidget(columna);
    area->setWidget(contenedor);
    raiz->addWidget(area, 1);
    return col;
}
