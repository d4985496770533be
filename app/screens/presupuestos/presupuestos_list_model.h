#pragma once
// The rows of the quotes list for its view: the quotes of the last answer, in its order.
#include "models/presupuesto_model.h"

#include <QAbstractListModel>
#include <QList>

class PresupuestosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PresupuestosListModel(QObject* parent = nullptr);

    void setPresupuestos(QList<PresupuestoModel> presupuestos);
    const QList<PresupuestoModel>& presupuestos() const { return m_presupuestos; }

    // The quote of `index`, or none outside the rows.
    const PresupuestoModel* presupuesto(const QModelIndex& index) const;
    // The quote behind an index of any list model: none unless it is this kind.
    static const PresupuestoModel* presupuestoDe(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The row's title as the display text (what a reader of the view names the row by).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<PresupuestoModel> m_presupuestos;
};
