#pragma once
// A row of widgets that wraps onto further lines when they do not fit the width (each item keeps its
// size hint). With `aLosExtremos` a line of several items spreads them so the first touches the left
// edge and the last the right one; a line of one item stays at the left.
#include <QLayout>
#include <QList>

class FilaEnvolvente : public QLayout {
public:
    enum class Reparto { alInicio, aLosExtremos };

    explicit FilaEnvolvente(QWidget* parent = nullptr, int espacioHorizontal = 0, int espacioVertical = 0,
                            Reparto reparto = Reparto::alInicio);
    ~FilaEnvolvente() override;

    // Where items shorter than their line sit in it (Qt::AlignTop, AlignVCenter or AlignBottom).
    void setAlineacionVertical(Qt::Alignment a) { m_vertical = a; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect`; places them only when `colocar`. Gives the height used.
    int distribuir(const QRect& rect, bool colocar) const;

    QList<QLayoutItem*> m_items;
    int m_espacioH;
    int m_espacioV;
    Reparto m_reparto;
    Qt::Alignment m_vertical = Qt::AlignTop;
};
