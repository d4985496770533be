#pragma once
// The synchronisation state on the top bar: a dot in the state's colour, the number of offline operations
// still waiting beside it (when there are any), and the state in words as the tooltip. Being the first to
// watch the sync controller, the first indicator shown is what starts the background synchronisation.
#include "controllers/sync_state.h"
#include "core/state/state.h"

#include <QColor>
#include <QWidget>

class SyncStatusIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SyncStatusIndicator(QWidget* parent = nullptr);

    static QColor colorDe(SyncEstado estado);
    // The state's text, and below it "<n> operación(es) sin sincronizar" when n is not 0.
    static QString textoDe(const SyncState& estado, qint64 pendientes);

    SyncState estado() const { return m_estado; }
    qint64 pendientes() const { return m_pendientes; }
    QColor color() const { return colorDe(m_estado.estado); }
    QString texto() const { return textoDe(m_estado, m_pendientes); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void mostrar();
    QString textoDeCuenta() const;

    WidgetRef m_ref{this};
    SyncState m_estado;
    qint64 m_pendientes = 0;
};
