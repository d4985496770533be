/*
 * Shows a form's lines as a stack of two pages: page 0 scrolls the rows, page 1 is the message for
 * an empty list. The rows keep no state of their own; setLineas throws them away and builds them
 * again from the list it gets, then picks the page. Taps go back to the form as a position in that
 * list, so the form has to call setLineas after changing its lines or the positions held by the
 * rows go stale.
 */
#include "screens/comun/lista_de_lineas.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "screens/comun/fila_de_lista.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kIconoQuitar = 20;
}  // namespace

ListaDeLineas::ListaDeLineas(PorIndice alEditar, PorIndice alQuitar, QWidget* parent)
    : QStackedWidget(parent), m_alEditar(std::move(alEditar)), m_alQuitar(std::move(alQuitar)) {
    setObjectName(QStringLiteral("lineas"));
    auto* scroll = areaDesplazable(nullptr, Desplazamiento::vertical);
    m_contenido = new QWidget;
    auto* columna = columnaSinMargenes(m_contenido);
    m_filas = columnaSinMargenes();
    columna->addLayout(m_filas);
    columna->addStretch(1);
    scroll->setWidget(m_contenido);
    addWidget(scroll);
    auto* vacio = etiquetaDeTema(QStringLiteral("Todavía no agregaste artículos"), AppFonts::estilo(Texto::cuerpo),
                                 AppTheme::Rol::textoSecundario, nullptr, "sinLineas");
    vacio->setAlignment(Qt::AlignCenter);
    addWidget(vacio);
    // Starts on the empty message, as there are no rows until the first setLineas.
    setCurrentIndex(1);
}

QList<QWidget*> ListaDeLineas::filas() const {
    return m_contenido->findChildren<QWidget*>(QStringLiteral("linea"), Qt::FindDirectChildrenOnly);
}

void ListaDeLineas::setLineas(const QList<Linea>& lineas) {
    while (QLayoutItem* item = m_filas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the layout, the row is still a child of m_contenido and would stay painted
            // where it was until the deferred deletion runs.
            w->hide();
            w->deleteLater();  // the press on a row's own button may be what redraws the lines
        }
        // takeAt hands over the layout item, and deleting the item does not delete its widget,
        // hence the two separate deletions.
        delete item;
    }
    for (int i = 0; i < lineas.size(); ++i) {
        const Linea& l = lineas[i];
        // The divider goes before each row but the first, so three lines get two dividers and none
        // trails at the end.
        if (i > 0) m_filas->addWidget(divisorDeFilas(m_contenido));
        auto* fila = new FilaDeLista(m_contenido);
        fila->setObjectName(QStringLiteral("linea"));
        fila->setProperty("articuloId", l.articuloId);
        fila->setTitulo(l.titulo);
        fila->agregarLinea(l.detalle)->setObjectName(QStringLiteral("detalle"));
        fila->setFinal(l.importe);
        fila->setAccion([this, i] {
            if (m_alEditar) m_alEditar(i);
        });
        auto* quitar = new QToolButton(fila);
        quitar->setObjectName(QStringLiteral("quitar"));
        quitar->setToolTip(QStringLiteral("Quitar"));
        quitar->setAccessibleName(QStringLiteral("Quitar ") + l.titulo);
        quitar->setIcon(
            iconoMaterial(QStringLiteral("close"), AppTheme::color(this, AppTheme::Color::textoSecundario)));
        quitar->setIconSize(QSize(kIconoQuitar, kIconoQuitar));
        quitar->setAutoRaise(true);
        quitar->setCursor(Qt::PointingHandCursor);
        connect(quitar, &QToolButton::clicked, this, [this, i] {
            if (m_alQuitar) m_alQuitar(i);
        });
        fila->layout()->addWidget(quitar);
        m_filas->addWidget(fila);
    }
    setCurrentIndex(lineas.isEmpty() ? 1 : 0);
}
