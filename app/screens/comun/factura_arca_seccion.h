#pragma once
// The electronic voucher of a sale in the sale detail: nothing, a button that asks for the invoice, or a box
// tinted by the voucher's state with its actions (print on A4 or on the 80 mm roll, send or copy its public
// link, save the PDF, retry). The invoice request and the two link requests share one busy flag, so at most
// one of them runs at a time; printing and saving do not use it.
#include "core/navigation/widget_con_tareas.h"
#include "core/state/state.h"
#include "documentos/factura_pdf.h"
#include "models/arca_estado.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

class QLabel;
class QPushButton;
class QWidget;
class BotonConEspera;
class CajaDeEstadoFactura;

class FacturaArcaSeccion : public WidgetConTareas {
    Q_OBJECT
public:
    // `onActualizar` runs after every invoice request the backend answered (also once the section is gone):
    // the sale detail reloads the sale and hands it back with setVenta.
    explicit FacturaArcaSeccion(VentaModel venta, std::function<void()> onActualizar = {}, QWidget* parent = nullptr);

    // The sale as reloaded; the busy flag stays as it is.
    void setVenta(VentaModel venta);
    const VentaModel& venta() const { return m_venta; }

private:
    QWidget* construirCaja();
    void render();
    void facturar();
    void enviarWhatsApp(bool soloCopiar);

    WidgetRef m_ref{this};
    VentaModel m_venta;
    std::function<void()> m_onActualizar;
    bool m_facturacionActiva = false;

    QWidget* m_filaPedir;
    QPushButton* m_pedir;
    CajaDeEstadoFactura* m_caja;
    QLabel* m_icono;
    QLabel* m_titulo;
    QLabel* m_prueba;
    QLabel* m_detalle;
    QPushButton* m_imprimirA4;
    QPushButton* m_ticket;
    QPushButton* m_whatsapp;
    QPushButton* m_copiar;
    QPushButton* m_pdf;
    BotonConEspera* m_reintentar;
};

// The document's file name: "nombre_tipo", a space, "numero_completo" and ".pdf" ("Factura B
// 0003-00000123.pdf"), without the characters a file name cannot hold.
QString archivoFactura(const ComprobanteArcaModel& comprobante);

// A voucher that ARCA did not authorise, or that has no CAE, is never printed nor shared: the document would
// say "Comprobante autorizado por ARCA" over an empty CAE.
class FacturaSinAutorizar : public std::runtime_error {
public:
    FacturaSinAutorizar();
};

// Prints the invoice of a sale that carries a voucher (A4, or the roll with {.ticket = true}), with the
// issuer from arcaEstadoProvider, through the print dialog of impresionPdfProvider. Failures, FacturaSinAutorizar
// among them, reach the caller, who launches it detached: they are logged and nothing is shown.
QCoro::Task<void> imprimirFactura(ProviderContainer& contenedor, VentaModel venta, OpcionesFacturaPdf opciones = {});

// The A4 invoice handed to the share service (a save dialog) under archivoFactura; refused as above.
QCoro::Task<void> compartirFactura(ProviderContainer& contenedor, VentaModel venta);
