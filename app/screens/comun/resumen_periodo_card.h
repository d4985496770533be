#pragma once
// One period of a customer's purchases (today, this month, this year): its label, the total bought and how
// many sales ("1 venta", "3 ventas").
#include "core/widgets/tarjeta_de_estado.h"
#include "models/cliente_estadisticas_model.h"

#include <QString>

class ResumenPeriodoCard : public TarjetaDeEstado {
    Q_OBJECT
public:
    ResumenPeriodoCard(const QString& etiqueta, const ClienteResumenPeriodo& periodo, QWidget* parent = nullptr);

    // "<n> venta", with "s" unless n is 1.
    static QString cantidadDe(qint64 cantidad);
};
