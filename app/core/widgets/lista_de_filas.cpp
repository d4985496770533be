/*
 * Switches between an empty state, a column of rows and an optional view supplied by the caller,
 * all pages of one stack. `setFilas` replaces the rows and picks the page by itself, while
 * `mostrarVista` picks between the caller's view and the empty state. The empty page is reached as
 * the parent of `m_vacio`, which `EstadoVacio::centrado` sets.
 */
#include "core/widgets/lista_de_filas.h"

#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

ListaDeFilas::ListaDeFilas(const QString& textoVacio, QWidget* parent, Forma forma) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("listaDeFilas"));
    m_vacio = new EstadoVacio(QStringLiteral("inbox"), AppTheme::Color::textoSecundario, textoVacio);

    m_lista = new QWidget(this);
    auto* marco = new QHBoxLayout(m_lista);
    m_marco = marco;
    m_tarjeta = new QFrame(m_lista);
    m_tarjeta->setObjectName(QStringLiteral("lista"));
    m_columna = new QVBoxLayout(m_tarjeta);
    m_columna->setSpacing(0);
    if (forma == Forma::tarjeta) {
        marco->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
        m_tarjeta->setProperty("tarjeta", true);
        m_tarjeta->setMaximumWidth(kAnchoMaximo);
        m_columna->setContentsMargins(0, Espacio::xs, 0, Espacio::xs);
    } else {
        marco->setContentsMargins(0, 0, 0, 0);
        m_columna->setContentsMargins(0, 0, 0, 0);
    }
    // Top alignment keeps a short list at its own height instead of stretching it down the page.
    marco->addWidget(m_tarjeta, 1, Qt::AlignTop);

    // Added first, so the stack shows the empty state until rows or a view are chosen.
    addWidget(EstadoVacio::centrado(m_vacio, this));
    addWidget(m_lista);
}

void ListaDeFilas::setEspacioAlPie(int px) {
    QMargins m = m_marco->contentsMargins();
    m.setBottom(px);
    m_marco->setContentsMargins(m);
}

// Takes over the widgets given. They must be new ones, not rows already shown, because those are
// scheduled for deletion here.
void ListaDeFilas::setFilas(const QList<QWidget*>& filas) {
    while (QLayoutItem* item = m_columna->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, which lets a row's own signal trigger the
            // refresh; hiding it now keeps the old row from showing over the new ones meanwhile.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < filas.size(); ++i) {
        // Dividers go between rows only: three rows make two dividers, and a single row has none.
        if (i > 0) m_columna->addWidget(divisorDeFilas(m_tarjeta));
        filas[i]->setParent(m_tarjeta);
        m_columna->addWidget(filas[i]);
        // `setParent` hides a widget, so each row has to be shown again.
        filas[i]->show();
    }
    setCurrentWidget(filas.isEmpty() ? m_vacio->parentWidget() : m_lista);
}

void ListaDeFilas::setVista(QWidget* vista) {
    m_vista = vista;
    addWidget(vista);
}

// `setVista` must come before a call with true, since the view is not a page of the stack until
// then.
void ListaDeFilas::mostrarVista(bool conFilas) { setCurrentWidget(conFilas ? m_vista : m_vacio->parentWidget()); }
