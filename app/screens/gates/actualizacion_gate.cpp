#include "screens/gates/actualizacion_gate.h"

#include <QVBoxLayout>

ActualizacionGate::ActualizacionGate(QWidget* contenido, int numeroDeBuild, QWidget* parent)
    : QWidget(parent), m_contenido(contenido), m_numeroDeBuild(numeroDeBuild) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(contenido);
}
