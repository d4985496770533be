/*
 * Builds flush box layouts and frameless scroll areas, all created with `new` and left to Qt's
 * parent ownership.
 */
#include "core/widgets/disposicion.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

template <class Capa>
Capa* sinMargenes(QWidget* dueno, int espacio) {
    auto* capa = new Capa(dueno);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(espacio);
    return capa;
}

}  // namespace

QVBoxLayout* columnaSinMargenes(QWidget* dueno, int espacio) { return sinMargenes<QVBoxLayout>(dueno, espacio); }

QHBoxLayout* filaSinMargenes(QWidget* dueno, int espacio) { return sinMargenes<QHBoxLayout>(dueno, espacio); }

QScrollArea* areaDesplazable(const char* nombre, Desplazamiento sentido, QWidget* padre) {
    auto* area = new QScrollArea(padre);
    if (nombre) area->setObjectName(QString::fromLatin1(nombre));
    // Without this the content would keep its own size instead of following the viewport.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // For `ambos` both bars keep Qt's default of appearing only when needed.
    if (sentido == Desplazamiento::vertical) area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}
