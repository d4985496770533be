#pragma once
// The sales totals of the last months as bars, painted: one column per month in the order given, the
// total in whole pesos above each bar, a base line and the month's short name below. The current month
// (by the machine's local date) is drawn in the sales teal, the others in the same colour at 40 %.
#include "models/estadistica_mensual_model.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class GraficoMensual : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAltoBarras = 110;  // the labels above the bars and the bars themselves

    explicit GraficoMensual(QWidget* parent = nullptr);

    // `hoy` picks the current month.
    void setMeses(QList<EstadisticaMensualModel> meses, const QDate& hoy);

    // "$" and the whole pesos, halves up, no thousands separator (1050 cents: "$11"); empty for 0.
    static QString etiquetaDeBarra(qint64 total);
    // The share of the bar area a month's bar takes: total / maximo within 0.02..1 (0.02 when maximo is 0).
    static qreal fraccionDeBarra(qint64 total, qint64 maximo);
    // "Ene" .. "Dic"; empty outside 1..12.
    static QString nombreDeMes(qint64 mes);

    QStringList etiquetas() const;                 // above the bars, in order
    QStringList nombres() const;                   // below the base line, in order
    int indiceActual() const { return m_actual; }  // -1 when no month is the current one
    // The bars at the current size, in order.
    QList<QRectF> barras() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont fuenteEtiqueta(bool actual) const;
    QFont fuenteMes(bool actual) const;
    int altoEtiqueta() const;

    QList<EstadisticaMensualModel> m_meses;
    qint64 m_maximo = 0;
    int m_actual = -1;
};
