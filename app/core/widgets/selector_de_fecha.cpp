/*
 * Wraps a QCalendarWidget in a dialog card with a cancel and an accept action. The constructor
 * limits the calendar to the range and selects the clamped initial date; accepting closes the card
 * with whatever date is selected then. The arrow icons are painted at construction and again at
 * each show, because their colour depends on the theme.
 */
#include "core/widgets/selector_de_fecha.h"

#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QToolButton>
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
    addAction(QStringLiteral("Aceptar"), [this] {
        cerrar(QVariant(m_calendario->selectedDate()));
    })->setObjectName(QStringLiteral("aceptar"));
    pintarFlechas();
}

QDate SelectorDeFecha::dentroDelRango(QDate fecha, QDate primera, QDate ultima) {
    // An invalid date opens the picker on the first selectable day.
    if (!fecha.isValid()) return primera;
    // std::clamp needs `primera` not later than `ultima`. For a range of 1 to 31 March, 5 April
    // becomes 31 March.
    return std::clamp(fecha, primera, ultima);
}

void SelectorDeFecha::showEvent(QShowEvent* e) {
    DialogCard::showEvent(e);
    pintarFlechas();  // the theme in force where it was shown
}

void SelectorDeFecha::pintarFlechas() {
    const QColor tinta = AppTheme::color(this, AppTheme::Color::sobrePrimario);
    // These are the object names that Qt gives the calendar's own buttons; if one isn't found, its
    // arrow is left as it was.
    const struct {
        const char* boton;
        const char* icono;
    } flechas[] = {{"qt_calendar_prevmonth", "chevron_left"}, {"qt_calendar_nextmonth", "chevron_right"}};
    for (const auto& f : flechas)
        if (auto* b = m_calendario->findChild<QToolButton*>(QLatin1String(f.boton)))
            b->setIcon(iconoMaterial(QString::fromLatin1(f.icono), tinta));
}
