#include "core/widgets/area_refrescable.h"

#include "core/async/lanzar.h"

#include <QPointer>
#include <QShortcut>

AreaRefrescable::AreaRefrescable(Accion accion, QWidget* parent) : QScrollArea(parent), m_accion(std::move(accion)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &AreaRefrescable::refrescar);
}

void AreaRefrescable::setContenido(QWidget* contenido) { setWidget(contenido); }

void AreaRefrescable::refrescar() {
    if (m_refrescando || !m_accion) return;
    m_refrescando = true;
    lanzar([](QPointer<AreaRefrescable> area, QCoro::Task<void> tarea) -> QCoro::Task<void> {
        try {
            co_await std::move(tarea);
        } catch (...) {
            if (area) {
                area->m_refrescando = false;
                emit area->refrescoTerminado();
            }
            throw;
        }
        if (area) {
            area->m_refrescando = false;
            emit area->refrescoTerminado();
        }
    }(QPointer<AreaRefrescable>(this), m_accion()),
           QStringLiteral("AreaRefrescable"));
}
