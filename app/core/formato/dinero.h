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

// The most a typed amount or a total may be: $ 999.999.999,99.
inline constexpr qint64 kMontoMaximo = 99'999'999'999;
// The most units a typed line may carry: with it a line's amount stays far from where a qint64 ends.
inline constexpr qint64 kCantidadMaxima = 99'999;

// Money typed by a person, the one way an Argentine writes it -> cents; std::nullopt for anything else, never a
// guess. Blanks around it are ignored; an optional "+"; then one of:
//  - digits, with or without "." between thousands and then a decimal ",": "1500", "1.500" (1500 pesos),
//    "1.234,56", "1234,5", ",5", "5,". Thousands go in groups of three after one to three digits that do not
//    start with 0 ("1.234.567"; "12.34,5", "0.500" and "1.2.3,4" are refused).
//  - digits, a "." and one or two digits: the point as the decimal mark ("12.50", "1234.5", ".5", "5.").
//    A point followed by three digits is always thousands, by four or more never readable ("12.3456").
// The decimals after a "," are rounded to cents, halves away from zero ("0,005" -> 1, "1,234" -> 123). Refused:
// a sign "-" (no amount typed is negative), both marks the other way round ("1,234.56"), exponents, letters, and
// anything above kMontoMaximo once rounded. 0 is an amount.
std::optional<qint64> parsePrecio(QStringView texto);

// Whether `inicio` can become a text parsePrecio reads as more is typed after it (one it reads counts; a blank
// never does): "1.", "1.234,", "1.234." are; "1,234." and "12.3456" are not. What a field that filters its
// keys lets through.
bool esComienzoDePrecio(QStringView inicio);

// A quantity typed for a line: a whole number from 1 to kCantidadMaxima, blanks around it ignored and a "+"
// allowed; anything else -> std::nullopt.
std::optional<qint64> parseCantidad(QStringView texto);

// precio x cantidad, held at the ends of a qint64 instead of overflowing (for a line's amount shown).
qint64 importeDeLinea(qint64 precio, qint64 cantidad);

// A total summed without ever overflowing, that knows when it went past kMontoMaximo either way.
class TotalDeMontos {
public:
    void sumar(qint64 centavos);
    void sumarLinea(qint64 precio, qint64 cantidad);
    // The sum (held at the ends of a qint64 when it overflowed).
    qint64 valor() const { return m_valor; }
    // Above kMontoMaximo, below -kMontoMaximo, or overflowed on the way: a total no document may carry.
    bool superaElMaximo() const;

private:
    qint64 m_valor = 0;
    bool m_desbordado = false;
};

// The discount of a percentage: round(porcentaje x subtotal / 100) in floating point, halves away from
// zero. Not clamped: 150 % of 1000 gives 1500.
qint64 descuentoPorcentaje(qint64 subtotal, double porcentaje);
// subtotal - descuentoPorcentaje(...), clamped to 0..subtotal.
qint64 totalConDescuento(qint64 subtotal, double porcentaje);
