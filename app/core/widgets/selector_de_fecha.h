#pragma once
// A date picker with a first and a last selectable date, shown as a dialog card: "Aceptar" answers the
// chosen QDate, "Cancelar" (or a tap outside) answers none. Its header (month, year and the arrows) takes the
// theme's colours of what goes on the primary, on the primary (the application style sheet and the arrows here).
//
//   const auto fecha = co_await DialogHost::of(this)->mostrarPara<QDate>(new SelectorDeFecha(hoy, desde, hasta));
#include "core/widgets/dialog_host.h"

#include <QDate>

class QCalendarWidget;

class SelectorDeFecha : public DialogCard {
    Q_OBJECT
public:
    // Opens on `inicial` moved into [primera, ultima]: a date outside the range is clamped for the picker only.
    SelectorDeFecha(QDate inicial, QDate primera, QDate ultima, QWidget* parent = nullptr);

    static QDate dentroDelRango(QDate fecha, QDate primera, QDate ultima);

    QCalendarWidget* calendario() const { return m_calendario; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The previous and next month arrows in the header's text colour of the theme in force here (the style's own
    // arrows are dark whatever is under them).
    void pintarFlechas();

    QCalendarWidget* m_calendario;
};
