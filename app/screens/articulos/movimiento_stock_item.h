#pragma once
// One stock movement of an article's history: an arrow in the colour of its direction (down and green when
// it added stock, up and red otherwise), the signed quantity and the reason, and under them the local date
// and time, who made it and the note.
#include "models/movimiento_stock_model.h"

#include <QString>
#include <QWidget>

class QLabel;

class MovimientoStockItem : public QWidget {
    Q_OBJECT
public:
    explicit MovimientoStockItem(MovimientoStockModel movimiento, QWidget* parent = nullptr);

    const MovimientoStockModel& movimiento() const { return m_movimiento; }
    // Whether the movement added stock (a quantity above 0).
    bool esEntrada() const { return m_movimiento.cantidad > 0; }
    // The Material name of the leading arrow.
    QString icono() const;

    // "+5 · Compra", "-3 · Rotura", "0 · Recuento".
    static QString titulo(const MovimientoStockModel& m);
    // "dd/MM/yyyy HH:mm" in the machine's zone, then the user's name and the note when present, by " · ".
    static QString subtitulo(const MovimientoStockModel& m);

protected:
    void changeEvent(QEvent* e) override;

private:
    void pintarIcono();

    MovimientoStockModel m_movimiento;
    QLabel* m_icono;
};
