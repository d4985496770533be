#pragma once
// One sale as the backend holds it: number, date, seller, customer, payment method, the electronic voucher,
// the Mercado Pago mark, the reason of a voided sale, the lines, the totals and the sale's credit notes. A
// user allowed to take returns ("ingresar_devoluciones") gets two actions on a sale that is not voided: a
// credit note (NotaCreditoFormScreen) and voiding with a reason. After either the sale is read again from the
// backend, never patched here. Signed out, the page gives way to the sign-in page.
#include "models/nota_credito_model.h"
#include "models/venta_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QList>
#include <QString>

#include <optional>

class FacturaArcaSeccion;
class QToolButton;
class QVBoxLayout;

class VentaDetailScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit VentaDetailScreen(QString ventaId, QWidget* parent = nullptr);
    const QString& ventaId() const { return m_ventaId; }

    QToolButton* accionNotaCredito() const { return m_accionNotaCredito; }
    QToolButton* accionAnular() const { return m_accionAnular; }
    // The electronic-invoice section (none before the sale loads), between the payment method and the
    // Mercado Pago mark.
    FacturaArcaSeccion* seccionFactura() const { return m_factura; }

    // The title-bar actions.
    void abrirNotaCredito();
    void anular();

private:
    QWidget* construirColumna();
    void render(const VentaModel& venta);
    void renderNotas(const AsyncValue<QList<NotaCreditoModel>>& notas);
    void actualizarAcciones();
    void enviarAnulacion(const QString& motivo);

    QString m_ventaId;
    // The sale shown: loaded and not failed since.
    std::optional<VentaModel> m_venta;
    bool m_puedeDevolver = false;

    QToolButton* m_accionNotaCredito;
    QToolButton* m_accionAnular;
    QVBoxLayout* m_columna;
    QWidget* m_cabecera;
    QWidget* m_ranuraFactura;
    FacturaArcaSeccion* m_factura = nullptr;
    QWidget* m_cuerpo;
    QWidget* m_notas;
};
