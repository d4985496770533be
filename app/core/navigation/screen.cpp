#include "core/navigation/screen.h"

#include "core/navigation/app_navigator.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"


Screen::Screen(QWidget* parent) : QWidget(parent) {}

AppNavigator* Screen::navegador() const { return AppNavigator::of(this); }

DialogHost* Screen::dialogos() const { return DialogHost::of(this); }

bool Screen::esTopmost() const {
    const AppNavigator* n = navegador();
    return n && n->isTopmost(this);
}

bool Screen::abierta() const {
    // Every navigator above the screen must still hold the page through which the screen lies in it. A
    // page that left keeps its parent until it is deleted, so the navigator above it is still found.
    for (const QWidget* arriba = parentWidget(); arriba; arriba = arriba->parentWidget()) {
        const auto* nav = qobject_cast<const AppNavigator*>(arriba);
        if (!nav) continue;
        bool enLaPila = false;
        for (const QWidget* w = this; w != arriba && !enLaPila; w = w->parentWidget()) enLaPila = nav->contains(w);
        if (!enLaPila) return false;
    }
    return true;
}

void Screen::mostrarSnack(const QString& texto, int duracionMs) const { ::mostrarSnack(this, texto, duracionMs); }

void Screen::setOcupado(bool ocupado) {
    if (ocupado == m_ocupado) return;
    m_ocupado = ocupado;
    emit ocupadoChanged(ocupado);
}

void Screen::lanzar(QCoro::Task<void>&& tarea) const {
    ::lanzar(std::move(tarea), QString::fromLatin1(metaObject()->className()));
}
