#pragma once
// One row of the customers list: the name; under it the VAT condition's label (the code itself when it is none of
// the four), the zone and "<n>% desc.", those that apply; the chip "Inactivo" for a customer who is not active.
#include "models/cliente_model.h"
#include "screens/comun/registro_de_terceros.h"

#include <functional>

class ClienteListItem : public FilaDeTercero {
    Q_OBJECT
public:
    ClienteListItem(ClienteModel cliente, std::function<void()> onTap, QWidget* parent = nullptr);

    const ClienteModel& cliente() const { return m_cliente; }

    static QString subtituloDe(const ClienteModel& cliente);
    // The label of a VAT condition code; the code itself when it is none of the four.
    static QString etiquetaDeCondicion(const QString& codigo);

private:
    ClienteModel m_cliente;
};
