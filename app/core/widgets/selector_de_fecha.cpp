#include "core/widgets/selector_de_fecha.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

SelectorDeFecha::SelectorDeFecha(QDate inicial, QDate primera, QDate ultima, QWidget* parent) : DialogCard(parent) {
    setObjectName(QStringLiteral("SelectorDeFecha"));
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("calendario"));
    m_calendario->setDateRange(primera, ultima);
    m_calendario->setSelectedDate(dentroDelRango(inicial, primera, ultima));
    m_calendario->setGridVisible(false);
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    body()->addWidget(m_calendario);
    addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("cancelar"));
    addAction(QStringLiteral("Aceptar"), [this] { cerrar(QVariant(m_calendario->selectedDate())); })
        ->setObjectName(QStringLiteral("aceptar"));
}

QDate SelectorDeFecha::dentroDelRango(QDate fecha, QDate primera, QDate ultima) {
    if (!fecha.isValid()) return primera;
    return std::clamp(fecha, primera, ultima);
}
