/*
 * Holds the quotes as flat rows and turns an index back into its quote. The delegate and the
 * screen read whole quotes through the pointer lookups, while data() serves only the title. Those
 * pointers reach into the stored list, so they must not be kept past the next setPresupuestos().
 */
#include "screens/presupuestos/presupuestos_list_model.h"

#include "screens/presupuestos/presupuesto_list_item.h"

#include <utility>

PresupuestosListModel::PresupuestosListModel(QObject* parent) : QAbstractListModel(parent) {}

void PresupuestosListModel::setPresupuestos(QList<PresupuestoModel> presupuestos) {
    // The swap has to sit between begin and end, so that views drop their old indexes.
    beginResetModel();
    m_presupuestos = std::move(presupuestos);
    endResetModel();
}

const PresupuestoModel* PresupuestosListModel::presupuesto(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_presupuestos.size())
        return nullptr;
    return &m_presupuestos[index.row()];
}

const PresupuestoModel* PresupuestosListModel::presupuestoDe(const QModelIndex& index) {
    const auto* modelo = qobject_cast<const PresupuestosListModel*>(index.model());
    return modelo ? modelo->presupuesto(index) : nullptr;
}

int PresupuestosListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(m_presupuestos.size());
}

QVariant PresupuestosListModel::data(const QModelIndex& index, int role) const {
    const PresupuestoModel* p = presupuesto(index);
    if (!p) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return PresupuestoListItem::titulo(*p);
    return {};
}
