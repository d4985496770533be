#pragma once
// A sale in a list (the sales overview, a customer's history): its number and total, when and how it was
// paid, and whether it was charged on a Point terminal or voided. Tapping it runs the callback.
#include "models/venta_model.h"
#include "screens/comun/fila_de_lista.h"

#include <functional>

class VentaHistorialItem : public FilaDeLista {
    Q_OBJECT
public:
    VentaHistorialItem(const VentaModel& venta, std::function<void()> alTocar, QWidget* parent = nullptr);

    // "Venta #15 · $1234.50".
    static QString tituloDe(const VentaModel& venta);
    // "dd/MM/yyyy HH:mm · <payment method>[ · Cobrada con Mercado Pago][ · Anulada]".
    static QString subtituloDe(const VentaModel& venta);
};
