#pragma once
// "Proveedores": the suppliers of the business, searched by name as the text is typed, each row opening the
// supplier's detail; "+" (for those who may change suppliers) opens the form of a new one.
#include "screens/comun/registro_de_terceros.h"

class ProveedoresListScreen : public RegistroDeTerceros {
    Q_OBJECT
public:
    explicit ProveedoresListScreen(QWidget* parent = nullptr);

    void abrirNuevo() override;
    // What tapping the row of the supplier `id` does.
    void abrirProveedor(const QString& id);
};
