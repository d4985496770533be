#pragma once
// "Clientes": the customers of the business, searched by name or DNI/CUIT as the text is typed, each row opening
// the customer's detail; "+" (for those who may change customers) opens the form of a new one.
#include "screens/comun/registro_de_terceros.h"

class ClientesListScreen : public RegistroDeTerceros {
    Q_OBJECT
public:
    explicit ClientesListScreen(QWidget* parent = nullptr);

    void abrirNuevo() override;
    // What tapping the row of the customer `id` does.
    void abrirCliente(const QString& id);
};
