#pragma once
// One row of the suppliers list: the name; under it the CUIT and the phone, those present; the chip "Inactivo" for
// a supplier who is not active.
#include "models/proveedor_model.h"
#include "screens/comun/registro_de_terceros.h"

#include <functional>

class ProveedorListItem : public FilaDeTercero {
    Q_OBJECT
public:
    ProveedorListItem(ProveedorModel proveedor, std::function<void()> onTap, QWidget* parent = nullptr);

    const ProveedorModel& proveedor() const { return m_proveedor; }

    static QString subtituloDe(const ProveedorModel& proveedor);

private:
    ProveedorModel m_proveedor;
};
