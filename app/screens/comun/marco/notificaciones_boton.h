#pragma once
// The bell of the top bar: a badge with the number of notices (in the error colour when one of them is an
// alert), and a press opens the notifications page. While it exists it keeps the notices fresh: every
// 180 s and whenever the application comes back to the foreground it invalidates notificacionesProvider.
#include "core/platform/timers.h"
#include "core/state/state.h"
#include "models/notificacion_model.h"

#include <QColor>
#include <QToolButton>

class NotificacionesBoton : public QToolButton {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIntervalo{180};

    explicit NotificacionesBoton(QWidget* parent = nullptr);

    // What the badge shows: nothing when there is no notice, the count up to 99, "99+" from 100 on.
    static QString textoDeInsignia(qint64 cantidad);

    bool insigniaVisible() const { return m_cantidad > 0; }
    QString textoDeInsignia() const { return textoDeInsignia(m_cantidad); }
    QColor colorDeInsignia() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void mostrar(const NotificacionesModel& avisos);
    void recargar();
    void abrir();

    WidgetRef m_ref{this};
    TimerHandle m_reloj;
    qint64 m_cantidad = 0;
    bool m_urgente = false;
};
