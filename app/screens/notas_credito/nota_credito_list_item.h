#pragma once
// One credit note of the list: "NC #7 — venta #12", the date and the reason, and the total as a refund
// ("-$12.50"). It does not react to taps.
#include "models/nota_credito_model.h"

#include <QWidget>

class QLabel;

class NotaCreditoListItem : public QWidget {
    Q_OBJECT
public:
    explicit NotaCreditoListItem(const NotaCreditoModel& nota, QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QLabel* total() const { return m_total; }

private:
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QLabel* m_total;
};
