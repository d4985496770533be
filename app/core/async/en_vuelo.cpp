/*
 * Counts live EnVuelo objects in a plain int, and esperarTrabajosEnVuelo() pumps events until that
 * count reaches zero or time runs out.
 */
#include "core/async/en_vuelo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <utility>

namespace {
int s_activos = 0;
}  // namespace

EnVuelo::EnVuelo() { ++s_activos; }

EnVuelo::~EnVuelo() {
    // A moved-from object no longer counts, so each unit is subtracted once.
    if (m_activo) --s_activos;
}

EnVuelo::EnVuelo(EnVuelo&& other) noexcept : m_activo(std::exchange(other.m_activo, false)) {}

EnVuelo& EnVuelo::operator=(EnVuelo&& other) noexcept {
    if (this != &other) {
        // The target gives up its own unit before taking over the other's.
        if (m_activo) --s_activos;
        m_activo = std::exchange(other.m_activo, false);
    }
    return *this;
}

int EnVuelo::activos() { return s_activos; }

bool esperarTrabajosEnVuelo(std::chrono::milliseconds limite) {
    const QDeadlineTimer plazo(limite);
    while (s_activos > 0 && !plazo.hasExpired()) {
        // Answers, timers and database results all arrive as events; a short sleep keeps this from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (s_activos > 0) QThread::msleep(1);
    }
    return s_activos == 0;
}
