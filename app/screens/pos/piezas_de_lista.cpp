/*
 * Builds the dividers, labels and clickable rows that lists are made of, and detaches a list's
 * rows so new ones can replace them.
 */
#include "screens/pos/piezas_de_lista.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace piezas {

QFrame* divisor(QWidget* parent) {
    auto* d = new QFrame(parent);
    d->setProperty("divisor", true);
    d->setFixedHeight(1);
    return d;
}

QLabel* texto(const QString& t, const QFont& fuente, AppTheme::Rol rol, const char* nombre, QWidget* parent) {
    auto* l = new QLabel(t, parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(fuente);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTheme::aplicarRol(l, rol);
    return l;
}

QPushButton* filaTocable(const char* nombre, const QString& nombreAccesible, QWidget* parent) {
    auto* fila = new QPushButton(parent);
    fila->setObjectName(QString::fromLatin1(nombre));
    fila->setAccessibleName(nombreAccesible);
    fila->setCursor(Qt::PointingHandCursor);
    // Clicking a row leaves the keyboard focus where it was.
    fila->setFocusPolicy(Qt::NoFocus);
    fila->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTheme::aplicarRol(fila, AppTheme::Rol::botonPintado);
    return fila;
}

// `contenido` must be the widget that `lista` scrolls. takeWidget() hands its ownership back, so
// without the deleteLater() it would leak. Calling again with null does nothing.
void soltarFilas(QScrollArea* lista, QWidget*& contenido) {
    if (!contenido) return;
    lista->takeWidget();
    contenido->hide();
    contenido->deleteLater();
    contenido = nullptr;
}

}  // namespace piezas
