#include "screens/gates/contrato_gate.h"

#include <QVBoxLayout>

ContratoGate::ContratoGate(QWidget* contenido, QWidget* parent) : QWidget(parent), m_contenido(contenido) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(contenido);
}
