#pragma once
// A purchase in a list (the purchases page, a supplier's detail): the supplier, when and how it was paid and
// its invoice number, the total, and "Anulada" under it once voided. Tapping it runs the callback.
#include "models/compra_model.h"
#include "screens/comun/fila_de_lista.h"

#include <functional>

class QLabel;

class CompraListItem : public FilaDeLista {
    Q_OBJECT
public:
    CompraListItem(const CompraModel& compra, std::function<void()> alTocar, QWidget* parent = nullptr);

    // The supplier's name, or "Compra".
    static QString tituloDe(const CompraModel& compra);
    // "dd/MM/yyyy · <payment method>[ · Fact. <number>]".
    static QString subtituloDe(const CompraModel& compra);
    // The payment methods of a purchase by name: "Efectivo", "Tarjeta", "Cuenta corriente"; any other code as it is.
    static QString etiquetaDePago(const QString& codigo);

    // "Anulada" under the total; none for a purchase that stands.
    QLabel* marcaAnulada() const { return m_anulada; }

private:
    QLabel* m_anulada = nullptr;
};
