#pragma once
// One row of the quotes list, painted by the list's view over PresupuestosListModel (no widget per row):
// "Presupuesto #N", the creation date and the customer under it, and at the right the total in bold with the
// compact state chip 2 pixels below it.
#include "models/presupuesto_model.h"

#include <QStyledItemDelegate>

#include <functional>

class PresupuestoListItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAlto = 68;

    using AlTocar = std::function<void(const PresupuestoModel&)>;
    explicit PresupuestoListItem(AlTocar onTap, QObject* parent = nullptr);

    // "Presupuesto #" and the number.
    static QString titulo(const PresupuestoModel& p);
    // The creation date as dd/MM/yyyy ("-" without one), then " · " and the customer's name when there is one.
    static QString subtitulo(const PresupuestoModel& p);

    // What tapping a row does (the view's click).
    void tocar(const PresupuestoModel& p) const;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    AlTocar m_onTap;
};
