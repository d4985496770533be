#pragma once
// One movement of a current account: what it was (a sale on account, a payment, an adjustment), its date,
// who made it and its note, and at the end the amount: "+" and the error colour when it raised the balance,
// the success colour when it lowered it (or left it).
#include "models/cuenta_corriente_movimiento_model.h"
#include "screens/comun/fila_de_lista.h"

class MovimientoCtaCteItem : public FilaDeLista {
    Q_OBJECT
public:
    explicit MovimientoCtaCteItem(const CuentaCorrienteMovimientoModel& movimiento, QWidget* parent = nullptr);

    // "Venta a cuenta corriente", "Pago" or "Ajuste".
    static QString tituloDe(const CuentaCorrienteMovimientoModel& m);
    // "dd/MM/yyyy" in the machine's zone, then the user's name and the note when present, by " · ".
    static QString subtituloDe(const CuentaCorrienteMovimientoModel& m);
    // "+$50.00" above 0, "$-50.00" or "$0.00" otherwise.
    static QString montoDe(const CuentaCorrienteMovimientoModel& m);
};
