#pragma once
// One supplier: the data, the current account (what the business owes it, no limit) with its movements and
// payments, and the history of purchases (a purchase opens its detail). The edit action and "Registrar pago"
// both need "modificar_proveedores".
#include "models/proveedor_model.h"
#include "screens/comun/detalle_con_cuenta.h"

#include <QString>

#include <optional>

class ProveedorDetailScreen : public DetalleConCuenta {
    Q_OBJECT
public:
    explicit ProveedorDetailScreen(QString proveedorId, QWidget* parent = nullptr);
    const QString& proveedorId() const { return m_proveedorId; }
    // The supplier last loaded, kept while it reloads.
    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }

    void editar() override;

protected:
    QCoro::Task<void> pedidoDePago(IdDeAccion accion, const PagoCtaCte& pago) override;

private:
    void render(const ProveedorModel& proveedor);
    void recargar();

    QString m_proveedorId;
    std::optional<ProveedorModel> m_proveedor;
};
