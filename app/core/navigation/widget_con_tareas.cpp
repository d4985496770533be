/*
 * Builds the widget's guard as its child and relays the guard's busy signal.
 */
#include "core/navigation/widget_con_tareas.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"

WidgetConTareas::WidgetConTareas(QWidget* parent) : QWidget(parent), m_guardia(new GuardiaDeTareas(this)) {
    connect(m_guardia, &GuardiaDeTareas::ocupadoChanged, this, &WidgetConTareas::ocupadoChanged);
}

DialogHost* WidgetConTareas::dialogos() const { return DialogHost::of(this); }

// The :: reaches the free function, which this member's name hides.
void WidgetConTareas::mostrarSnack(const QString& texto, int duracionMs) const {
    ::mostrarSnack(this, texto, duracionMs);
}
