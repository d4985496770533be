/*
 * Reads the covered height from Qt's input method on demand and relays its changes as
 * insetCambiado.
 */
#include "core/platform/teclado_en_pantalla.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

QtTecladoEnPantalla::QtTecladoEnPantalla(QObject* parent) : TecladoEnPantalla(parent) {
    QInputMethod* im = QGuiApplication::inputMethod();
    // Both signals are needed: the inset depends on visibility as well as on the rectangle.
    connect(im, &QInputMethod::visibleChanged, this, &TecladoEnPantalla::insetCambiado);
    connect(im, &QInputMethod::keyboardRectangleChanged, this, &TecladoEnPantalla::insetCambiado);
}

int QtTecladoEnPantalla::insetInferior() const {
    const QInputMethod* im = QGuiApplication::inputMethod();
    if (!im->isVisible()) return 0;
    return qRound(im->keyboardRectangle().height());
}
