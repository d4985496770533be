#pragma once
// The amount typed in a cash register dialog, in cents: read as parsePrecio reads money (core/formato/dinero.h:
// "1.500" is 1500 pesos, "1.234,56" 123456 cents, no sign), then the dialog's bound. A text refused gives none
// and the dialog stays open without a message.
#include <QStringView>
#include <QtGlobal>

#include <optional>

enum class CotaDeMonto {
    ceroOMas,   // opening and closing: 0 is accepted, any negative amount is not
    mayorACero  // a movement: at least one cent once rounded
};

std::optional<qint64> leerMonto(QStringView texto, CotaDeMonto cota);
