#pragma once
// Small pieces shared by the lists of the sale-entry controls and pickers: rows that a click chooses, and
// swapping the rows of a scrolling list.
#include <QAbstractButton>
#include <QString>

class QScrollArea;
class QWidget;

namespace piezas {

// A row that a click chooses: as high as its layout, full width, tinted under the pointer.
class FilaTocable : public QAbstractButton {
public:
    FilaTocable(const char* nombre, const QString& nombreAccesible, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};
// Takes the scrolled rows out of `lista` and deletes them later (this may run from a click on one of them);
// `contenido` becomes null.
void soltarFilas(QScrollArea* lista, QWidget*& contenido);

}  // namespace piezas
