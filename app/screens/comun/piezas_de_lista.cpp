/*
 * Paints clickable rows by hand and clears the rows of a scroll area.
 */
#include "screens/comun/piezas_de_lista.h"

#include "core/theme/app_theme.h"

#include <QLayout>
#include <QPainter>
#include <QScrollArea>

using C = AppTheme::Color;

namespace piezas {

FilaTocable::FilaTocable(const char* nombre, const QString& nombreAccesible, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QString::fromLatin1(nombre));
    setAccessibleName(nombreAccesible);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

// Without a layout the row still gets a height of 48.
QSize FilaTocable::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 48); }

void FilaTocable::paintEvent(QPaintEvent*) {
    if (!underMouse() && !isDown()) return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, C::primario, isDown() ? 0.12 : 0.06));
}

void soltarFilas(QScrollArea* lista, QWidget*& contenido) {
    if (!contenido) return;
    // takeWidget gives up the scroll area's ownership, so putting new rows in does not delete the
    // old ones at once.
    lista->takeWidget();
    contenido->hide();
    contenido->deleteLater();
    contenido = nullptr;
}

}  // namespace piezas
