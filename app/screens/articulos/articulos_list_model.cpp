#include "screens/articulos/articulos_list_model.h"

#include <utility>

ArticulosListModel::ArticulosListModel(QObject* parent) : QAbstractListModel(parent) {}

void ArticulosListModel::setArticulos(QList<ArticuloModel> articulos) {
    beginResetModel();
    m_articulos = std::move(articulos);
    endResetModel();
}

const ArticuloModel* ArticulosListModel::articulo(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_articulos.size()) return nullptr;
    return &m_articulos[index.row()];
}

const ArticuloModel* ArticulosListModel::articuloDe(const QModelIndex& index) {
    const auto* modelo = qobject_cast<const ArticulosListModel*>(index.model());
    return modelo ? modelo->articulo(index) : nullptr;
}

int ArticulosListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_articulos.size());
}

QVariant ArticulosListModel::data(const QModelIndex& index, int role) const {
    const ArticuloModel* a = articulo(index);
    if (!a) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return a->descripcion;
    return {};
}
