#pragma once
// A layout of one widget: centred across the whole width, at most `anchoMaximo` wide, full height. It
// passes the widget's height for its width on, so a flowing column inside a scroll area sizes itself.
//
//   auto* centro = new ColumnaCentrada(anchos::kMaxCuerpoSeccion, contenedor);
//   centro->setWidget(cuerpo);
#include <QLayout>

class ColumnaCentrada : public QLayout {
    Q_OBJECT
public:
    explicit ColumnaCentrada(int anchoMaximo, QWidget* parent = nullptr);
    ~ColumnaCentrada() override;

    // The one widget (the previous item leaves the layout; its widget stays with its parent).
    void setWidget(QWidget* w);
    int anchoMaximo() const { return m_anchoMaximo; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& r) override;

private:
    int anchoInterior(int ancho) const;

    int m_anchoMaximo;
    QLayoutItem* m_item = nullptr;
};
