#pragma once
// "Nueva compra": the supplier, the invoice number, the articles with their quantities and unit costs (an
// article chosen again edits its line), the payment method and whether the articles' costs follow the
// purchase. "Registrar compra" sends it; on success the purchases reload and the page closes. Online only: a
// purchase needs the backend's answer, and a failure keeps everything for another try, which is the same action
// as long as nothing changed (core/network/id_de_accion.h): a backend that took the first does not take it twice.
#include "core/network/id_de_accion.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/compra_item_draft.h"
#include "models/proveedor_model.h"
#include "screens/comun/formulario_de_lineas.h"

#include <QList>
#include <QString>

#include <optional>

class AppTextField;
class FormaPagoSelector;
class Interruptor;
class PrimaryButton;
class ProveedorSelectorField;

class CompraFormScreen : public FormularioDeLineas<CompraItemDraft> {
    Q_OBJECT
public:
    static inline const QStringList kFormasDePago = {QStringLiteral("efectivo"), QStringLiteral("tarjeta"),
                                                     QStringLiteral("cuenta_corriente")};

    explicit CompraFormScreen(QWidget* parent = nullptr);

    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }
    const QString& formaPago() const { return m_formaPago; }
    bool actualizaCosto() const { return m_actualizaCosto; }

    ProveedorSelectorField* campoProveedor() const { return m_campoProveedor; }
    AppTextField* campoFactura() const { return m_factura; }
    FormaPagoSelector* selectorPago() const { return m_pago; }
    Interruptor* interruptorCosto() const { return m_interruptor; }
    PrimaryButton* botonRegistrar() const { return botonPrincipal(); }

    void elegirProveedor(const ProveedorModel& proveedor);
    void guardar() override;

protected:
    // A new line starts at 1 and the article's cost; the dialog edits it.
    CompraItemDraft lineaNueva(const ArticuloModel& articulo) const override {
        return {articulo, 1, articulo.precioCosto};
    }
    qint64 precioDe(const CompraItemDraft& linea) const override { return linea.precioUnitario; }
    QCoro::Task<std::optional<CompraItemDraft>> dialogoDeLinea(const CompraItemDraft& linea, bool nueva) override;

private:
    // The payment method and the cost switch, between the total and the button.
    void construirExtras(QVBoxLayout* col, QWidget* pie);

    WidgetRef m_ref{this};
    IdDeAccion m_accion;  // of the purchase being registered
    std::optional<ProveedorModel> m_proveedor;
    QString m_formaPago = QStringLiteral("efectivo");
    bool m_actualizaCosto = true;

    ProveedorSelectorField* m_campoProveedor;
    AppTextField* m_factura;
    FormaPagoSelector* m_pago;
    Interruptor* m_interruptor;
};
