#pragma once
// A purchase in a list (the purchases page, a supplier's history): the supplier, when and how it was paid and
// its invoice number, and at the end the total, with "Anulada" under it once cancelled. Tapping it runs the
// callback.
#include "models/compra_model.h"
#include "screens/comun/fila_de_lista.h"

#include <functional>

class CompraListItem : public FilaDeLista {
    Q_OBJECT
public:
    CompraListItem(const CompraModel& compra, std::function<void()> alTocar, QWidget* parent = nullptr);

    const CompraModel& compra() const { return m_compra; }

    // The supplier's name, or "Compra".
    static QString tituloDe(const CompraModel& compra);
    // "dd/MM/yyyy (or -) · <payment method>[ · Fact. <number>]".
    static QString subtituloDe(const CompraModel& compra);
    // The purchases' own labels: "Efectivo", "Tarjeta", "Cuenta corriente"; another code unchanged.
    static QString etiquetaFormaPagoCompra(const QString& codigo);

private:
    CompraModel m_compra;
};
