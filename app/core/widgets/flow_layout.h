#pragma once
// A row of widgets that wraps onto further runs when the width runs out (rows of buttons, chips).
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    // `espacio`: pixels between items of a run and between runs.
    explicit FlowLayout(QWidget* parent = nullptr, int espacio = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the visible items out in `rect` (only measures when `aplicar` is false); the height used.
    int disponer(const QRect& rect, bool aplicar) const;

    QList<QLayoutItem*> m_items;
    int m_espacio;
};
