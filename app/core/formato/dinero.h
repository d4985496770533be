#pragma once
// Money in Spanish of Argentina. Amounts travel and are stored as integer cents (qint64).
#include <QString>
#include <QStringView>

#include <optional>

// "$ 1.234,50": the amount in pesos (cents / 100) rounded to cents, halves away from zero; "." between
// thousands; "," and two digits only when the cents are not zero; "-" in front when negative ("-$ 0,50").
QString pesos(double enPesos);
// The same text straight from cents, exact for any amount.
QString pesosDeCentavos(qint64 centavos);

// The plain form of lists: "$" and the amount with a point and always two decimals, no thousands
// separator: 1250 cents -> "$12.50", -1250 -> "$-12.50".
QString pesosPlano(qint64 centavos);
// The same without the "$": the text a price field starts with (123456 -> "1234.56", -50 -> "-0.50").
QString montoPlano(qint64 centavos);

// A decimal number with a decimal comma and no thousands separator: 7.0 -> "7", 7.25 -> "7,25".
// Never uses an exponent: 1e-7 -> "0,0000001", 1e21 -> "1000000000000000000000".
QString numeroAr(double x);

// A typed amount in pesos -> cents. Blanks around it are ignored; an optional sign, digits and at most one
// decimal separator ("," or "."), e.g. "12,5", "12.50", ",5", "-3". Rounded to cents halves away from zero
// on the exact decimal ("1,005" -> 101). Anything else (empty, letters, "1.234,50") -> std::nullopt.
std::optional<qint64> parseMonto(QStringView texto);

// A price typed the Argentine way -> cents, points read as thousands where they can only be that: with a ","
// every "." goes and the "," is the decimal mark ("1.234,56" -> 123456); without one, a text of one to three
// digits followed by groups of "." and three digits is whole pesos ("1.234" -> 123400, "1.005" -> 100500),
// while "1234.5" and "12.50" keep the point as the decimal mark. Then parseMonto's grammar; a negative amount
// or anything unreadable (empty included) -> std::nullopt. 0 is a price.
std::optional<qint64> parsePrecio(QStringView texto);

// The discount of a percentage: round(porcentaje x subtotal / 100) in floating point, halves away from
// zero. Not clamped: 150 % of 1000 gives 1500.
qint64 descuentoPorcentaje(qint64 subtotal, double porcentaje);
// subtotal - descuentoPorcentaje(...), clamped to 0..subtotal.
qint64 totalConDescuento(qint64 subtotal, double porcentaje);
