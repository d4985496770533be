#pragma once
// A layout that places its items in rows, left to right, and starts a new row when the next item does not
// fit the width (choice chips, key hints). Its height follows the width (heightForWidth).
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    // `espacioH` between items of a row, `espacioV` between rows.
    explicit FlowLayout(int espacioH, int espacioV, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // How many rows the items take at `width`.
    int filas(int width) const;

private:
    // Lays the items out in `rect` (only measuring when `soloMedir`); gives the height used and the rows.
    int acomodar(const QRect& rect, bool soloMedir, int* filas = nullptr) const;

    QList<QLayoutItem*> m_items;
    int m_espacioH;
    int m_espacioV;
};
