#include "core/widgets/disposicion.h"

#include <QHBoxLayout>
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
