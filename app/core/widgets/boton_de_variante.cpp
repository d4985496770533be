/*
 * Builds a push button whose look is selected by the dynamic property `variante`, set before it is
 * first shown.
 */
#include "core/widgets/boton_de_variante.h"

#include <QPushButton>

QPushButton* botonDeVariante(const QString& texto, const char* variante, const char* nombre, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    if (nombre) b->setObjectName(QString::fromLatin1(nombre));
    b->setProperty("variante", QString::fromLatin1(variante));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
