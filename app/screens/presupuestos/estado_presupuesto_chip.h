#pragma once
// The state of a quote as a chip: its label (PresupuestoModel::etiquetaEstado) in the state colour over the same
// colour at 14 %, fully rounded. Compact in the list rows, larger in the quote's detail. The list's painted rows
// draw it with pintar(), so both look alike.
#include "core/theme/app_theme.h"
#include "models/presupuesto_model.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QWidget>

class QPainter;

class EstadoPresupuestoChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadio = 20;
    static constexpr qreal kOpacidadFondo = 0.14;

    EstadoPresupuestoChip(const PresupuestoModel& presupuesto, bool compacto, QWidget* parent = nullptr);

    // In this order, the first that holds: converted or accepted green; voided or rejected red; expired
    // orange; otherwise blue. The label tests "anulado" first, so a voided quote the customer had accepted reads
    // "Anulado" in green.
    static AppTheme::Color tonoDe(const PresupuestoModel& presupuesto);
    static QColor colorDe(const PresupuestoModel& presupuesto);

    // The chip's font, size and painting for `texto` (the painted list rows use them too).
    static QFont fuente(bool compacto);
    static QSize tamano(const QString& texto, bool compacto);
    static void pintar(QPainter& p, const QRect& caja, const QString& texto, const QColor& color, bool compacto);

    QString texto() const { return m_texto; }
    AppTheme::Color tono() const { return m_tono; }
    bool compacto() const { return m_compacto; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_texto;
    AppTheme::Color m_tono;
    bool m_compacto;
};
