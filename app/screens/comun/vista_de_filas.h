#pragma once
// The view of a long list whose rows a delegate paints (no widget per row): one height for every row, so that the
// view lays out tens of thousands of rows without asking each one; scrolled by the pixel, no selection, no frame,
// the row under the pointer tracked for its tint. A click on a row, or Enter on it, gives its index to `alTocar`.
#include <QModelIndex>

#include <functional>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;

void prepararVistaDeFilas(QListView* vista, QAbstractItemModel* modelo, QAbstractItemDelegate* filas,
                          const std::function<void(const QModelIndex&)>& alTocar);
