/*
 * Sets up a caller's list view in one call, with a single handler for mouse and keyboard. The view
 * does not take ownership of the model or the delegate, so the caller must keep both alive as long
 * as the view uses them.
 */
#include "screens/comun/vista_de_filas.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QListView>

void prepararVistaDeFilas(QListView* vista, QAbstractItemModel* modelo, QAbstractItemDelegate* filas,
                          const std::function<void(const QModelIndex&)>& alTocar) {
    vista->setObjectName(QStringLiteral("lista"));
    vista->setModel(modelo);
    vista->setItemDelegate(filas);
    // The view reuses one row's size for the rest, so the delegate must give the same height for
    // every index.
    vista->setUniformItemSizes(true);
    vista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vista->setSelectionMode(QAbstractItemView::NoSelection);
    vista->setFrameShape(QFrame::NoFrame);
    vista->setMouseTracking(true);
    vista->viewport()->setAttribute(Qt::WA_Hover);
    vista->setSpacing(0);
    QObject::connect(vista, &QListView::clicked, vista, alTocar);
    QObject::connect(vista, &QListView::activated, vista, alTocar);
}
