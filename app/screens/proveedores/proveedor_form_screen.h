#pragma once
// "Nuevo proveedor" / "Editar proveedor": the supplier's name, CUIT, contact, address, phone and e-mail. A save
// sends "nombre" and the other texts that are not blank ("activo" too when editing), reloads the list (and the
// edited supplier) and closes the page. Suppliers have no offline path: a save without an answer fails like any
// other.
#include "models/proveedor_model.h"
#include "screens/comun/formulario_de_tercero.h"

#include <optional>

class ProveedorFormScreen : public FormularioDeTercero {
    Q_OBJECT
public:
    explicit ProveedorFormScreen(std::optional<ProveedorModel> proveedor = std::nullopt, QWidget* parent = nullptr);

    const std::optional<ProveedorModel>& proveedor() const { return m_proveedor; }
    AppTextField* cuit() const { return m_cuit; }
    AppTextField* contacto() const { return m_contacto; }
    AppTextField* direccion() const { return m_direccion; }
    AppTextField* telefono() const { return m_telefono; }
    AppTextField* email() const { return m_email; }

protected:
    std::optional<Json> cuerpo() override;
    QCoro::Task<void> enviar(Json cuerpo) override;

private:
    std::optional<ProveedorModel> m_proveedor;
    AppTextField* m_cuit;
    AppTextField* m_contacto;
    AppTextField* m_direccion;
    AppTextField* m_telefono;
    AppTextField* m_email;
};
