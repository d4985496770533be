#pragma once
// The amount typed in a cash register dialog, in cents: parseMonto's grammar (blanks around it ignored, an
// optional sign, digits and at most one "," or "."; no exponent, no "inf" or "nan", no thousands separator),
// then the dialog's bound. A text refused gives none and the dialog stays open without a message.
#include <QStringView>
#include <QtGlobal>

#include <optional>

enum class CotaDeMonto {
    ceroOMas,   // opening and closing: 0 is accepted, any negative amount is not
    mayorACero  // a movement: at least one cent once rounded
};

std::optional<qint64> leerMonto(QStringView texto, CotaDeMonto cota);
