#pragma once
// The outcome of a registered sale at the point of sale: "¡Venta registrada!" with its number and total, or
// "Venta guardada sin conexión"; the state of its electronic invoice; the print buttons; and "Nueva venta".
// The print buttons leave the dialog open; a tap outside closes it and leaves the sale state as it is.
#include "core/widgets/dialog_host.h"
#include "models/venta_model.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;

class ResultadoVentaDialog : public DialogCard {
    Q_OBJECT
public:
    struct Acciones {
        std::function<void(bool ticket)> imprimirFactura;  // the invoice on the roll (true) or on A4
        std::function<void()> imprimirTicketFiscal;        // set only when the business has a fiscal printer
        std::function<void()> nuevaVenta;                  // before the dialog closes
    };

    // `facturaAlSincronizar`: an offline sale that will be invoiced once it reaches the backend.
    ResultadoVentaDialog(VentaModel venta, bool facturaAlSincronizar, Acciones acciones, QWidget* parent = nullptr);

    const VentaModel& venta() const { return m_venta; }
    QLabel* texto() const { return m_texto; }
    // The invoice line (or the offline note); null when there is none.
    QLabel* lineaFactura() const { return m_lineaFactura; }
    QPushButton* botonTicket() const { return m_ticket; }
    QPushButton* botonFacturaA4() const { return m_a4; }
    QPushButton* botonTicketFiscal() const { return m_fiscal; }
    QPushButton* botonNuevaVenta() const { return m_nueva; }

private:
    VentaModel m_venta;
    Acciones m_acciones;
    QLabel* m_texto;
    QLabel* m_lineaFactura = nullptr;
    QPushButton* m_ticket = nullptr;
    QPushButton* m_a4 = nullptr;
    QPushButton* m_fiscal = nullptr;
    QPushButton* m_nueva;
};
