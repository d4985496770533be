#pragma once
// The rows of the catalogue list for its view: the articles of the last answer, in its order. A new answer
// replaces them at once (one reset), so 50,000 rows cost one list swap and no widget.
#include "models/articulo_model.h"

#include <QAbstractListModel>
#include <QList>

class ArticulosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ArticulosListModel(QObject* parent = nullptr);

    void setArticulos(QList<ArticuloModel> articulos);
    const QList<ArticuloModel>& articulos() const { return m_articulos; }

    // The article of `index`, or none outside the rows.
    const ArticuloModel* articulo(const QModelIndex& index) const;
    // The article behind an index of any list model: none unless it is this kind.
    static const ArticuloModel* articuloDe(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The description as the display text (what a reader of the view names the row by).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ArticuloModel> m_articulos;
};
