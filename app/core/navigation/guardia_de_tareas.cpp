/*
 * Keeps one widget's busy flag and starts its detached work.
 */
#include "core/navigation/guardia_de_tareas.h"

GuardiaDeTareas::GuardiaDeTareas(QWidget* duenio) : QObject(duenio), m_duenio(duenio) {}

void GuardiaDeTareas::setOcupado(bool ocupado) {
    if (ocupado == m_ocupado) return;
    // Stored before the signal, so a slot that reads ocupado() sees the new value.
    m_ocupado = ocupado;
    emit ocupadoChanged(ocupado);
}

void GuardiaDeTareas::lanzar(QCoro::Task<void>&& tarea) const {
    ::lanzar(std::move(tarea), QString::fromLatin1(m_duenio->metaObject()->className()));
}
