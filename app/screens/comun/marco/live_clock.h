#pragma once
// The clock of the top bar: the date and the time of Argentina (UTC minus three hours all year, whatever
// the machine's zone), in two right-aligned lines, taken again every second.
#include "core/platform/timers.h"
#include "core/state/state.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QWidget>

class Clock;

class LiveClock : public QWidget {
    Q_OBJECT
public:
    LiveClock(const QFont& fuente, const QColor& color, QWidget* parent = nullptr);

    // "Domingo, 05/01/2025" and "23:30:00" for an instant (any zone).
    static QString lineaDeFecha(const QDateTime& instante);
    static QString lineaDeHora(const QDateTime& instante);

    QString fecha() const { return m_fecha; }
    QString hora() const { return m_hora; }
    void setFuente(const QFont& fuente);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void tomarHora();

    WidgetRef m_ref{this};
    Clock* m_reloj;
    TimerHandle m_tic;  // stops with the clock
    QColor m_color;
    QString m_fecha;
    QString m_hora;
};
