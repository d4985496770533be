#pragma once
// One row of the catalogue list, painted by the list's view over ArticulosListModel (no widget per row): the
// description, the brand and price under it (bold green while a promotion is in effect), and the stock chip in the
// stock colour. A row whose article is still being read is two faint bars where its lines go.
#include "core/theme/app_theme.h"
#include "models/articulo_model.h"

#include <QStyledItemDelegate>

#include <functional>

class ArticuloListItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    // A row's height: its padding and two lines.
    static constexpr int kAlto = 64;
    static constexpr int kRadioChip = 8;

    using AlTocar = std::function<void(const ArticuloModel&)>;
    explicit ArticuloListItem(AlTocar onTap, QObject* parent = nullptr);

    // The brand (when present) and the price joined by " · "; the price "$1000.00", or "$1000.00 → $850.00" while
    // the promotion is in effect.
    static QString subtitulo(const ArticuloModel& a);
    // Whether the subtitle is bold green (the promotion is in effect).
    static bool subtituloDePromocion(const ArticuloModel& a) { return a.promocionVigente; }
    // "Stock: 3", "Stock: -" without a figure, and " / mín. 2" with a minimum.
    static QString textoDeStock(const ArticuloModel& a);
    // No figure: grey; below 1: red; with a minimum, at or below it: orange, else green; without one, below 5:
    // orange, else green.
    static AppTheme::Color colorDeStock(const ArticuloModel& a);

    // What tapping a row does (the view's click).
    void tocar(const ArticuloModel& a) const;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void pintarEspera(QPainter* p, const QStyleOptionViewItem& option) const;

    AlTocar m_onTap;
};
