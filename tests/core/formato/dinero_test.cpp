/*
 * Fixes how money goes between text and whole cents: the formatters that write an amount, the
 * parsers that read what a person types, and the arithmetic of lines, totals and discounts.
 * Amounts are qint64 cents except in pesos, which takes a double in pesos, so 1250 and 12.5 are
 * the same money to different functions. In the parser tables nullopt means that the text is
 * refused.
 */
#include "core/formato/dinero.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// The sign goes before the currency symbol, and cents are written only when they are not zero.
// Rounding comes first, so 999.999 becomes 1.000 with no decimals and -0.004 becomes a plain zero
// with no minus sign.
TEST(Pesos, TablaDeMontos) {
    const struct {
        double enPesos;
        const char* texto;
    } casos[] = {
        {1234.5, "$ 1.234,50"},   {1234, "$ 1.234"},
        {0.07, "$ 0,07"},         {1234567.89, "$ 1.234.567,89"},
        {-0.5, "-$ 0,50"},        {0, "$ 0"},
        {999.999, "$ 1.000"},     {1000.1, "$ 1.000,10"},
        {-1234.5, "-$ 1.234,50"}, {-0.004, "$ 0"},
        {0.005, "$ 0,01"},        {-0.005, "-$ 0,01"},
        {12.345, "$ 12,35"},      {-12.345, "-$ 12,35"},
        {100, "$ 100"},           {100000, "$ 100.000"},
        {1000000, "$ 1.000.000"}, {-1000000.1, "-$ 1.000.000,10"},
        {0.1 + 0.2, "$ 0,30"},    {-0.0, "$ 0"},
    };
    for (const auto& caso : casos) EXPECT_EQ(pesos(caso.enPesos), QString::fromUtf8(caso.texto)) << caso.enPesos;
}

TEST(Pesos, DesdeCentavosEsExactoEnLosExtremos) {
    EXPECT_EQ(pesosDeCentavos(123450), QStringLiteral("$ 1.234,50"));
    EXPECT_EQ(pesosDeCentavos(-7), QStringLiteral("-$ 0,07"));
    // A double has 53 bits of precision and would lose the last digits of this amount, so the
    // cents have to be formatted as an integer.
    EXPECT_EQ(pesosDeCentavos(std::numeric_limits<qint64>::max()), QStringLiteral("$ 92.233.720.368.547.758,07"));
    // The minimum has no positive counterpart in qint64, so its magnitude cannot be had by
    // negating it in that type.
    EXPECT_EQ(pesosDeCentavos(std::numeric_limits<qint64>::min()), QStringLiteral("-$ 92.233.720.368.547.758,08"));
    // Out of the range of cents the text saturates instead of overflowing.
    EXPECT_EQ(pesos(1e300), QStringLiteral("$ 92.233.720.368.547.758,07"));
}

// This form has a decimal point, no thousands separator, two decimals even for zero, and the minus
// after the currency symbol, the reverse of pesos. With -5 the whole part is 0, which carries no
// sign, so the minus must come from the amount itself.
TEST(Pesos, FormaPlanaDeListas) {
    EXPECT_EQ(pesosPlano(1250), QStringLiteral("$12.50"));
    EXPECT_EQ(pesosPlano(-1250), QStringLiteral("$-12.50"));
    EXPECT_EQ(pesosPlano(5), QStringLiteral("$0.05"));
    EXPECT_EQ(pesosPlano(-5), QStringLiteral("$-0.05"));
    EXPECT_EQ(pesosPlano(0), QStringLiteral("$0.00"));
    EXPECT_EQ(pesosPlano(123456789), QStringLiteral("$1234567.89"));
}

// The number is not rounded for show: 0.1 + 0.2 keeps its seventeen digits here, while pesos makes
// it 0,30. Very small and very large values are written out without an exponent, and negative zero
// loses its sign.
TEST(NumeroAr, ComaDecimalSinSeparadorDeMiles) {
    const struct {
        double x;
        const char* texto;
    } casos[] = {
        {12.0, "12"},
        {12.5, "12,5"},
        {0.1, "0,1"},
        {-3.5, "-3,5"},
        {7.25, "7,25"},
        {-0.0, "0"},
        {1234567.0, "1234567"},
        {1234.5, "1234,5"},
        {1e-7, "0,0000001"},
        {1e21, "1000000000000000000000"},
        {0.1 + 0.2, "0,30000000000000004"},
    };
    for (const auto& caso : casos) EXPECT_EQ(numeroAr(caso.x), QString::fromUtf8(caso.texto)) << caso.x;
}

// Every field where a person types money reads it here, the one way an Argentine writes it; the rest is refused.
TEST(ParsePrecio, LeeLosMilesALaArgentinaYRechazaLoQueNoLee) {
    const std::nullopt_t no = std::nullopt;
    const struct {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        // thousands points, a decimal comma, or both
        {"1.500", 150000},
        {"1.234,56", 123456},
        {"1.234", 123400},
        {"1.005", 100500},
        {"1.234.567", 123456700},
        {"1.234.567,8", 123456780},
        {"1500", 150000},
        {"1,5", 150},
        {"12,5", 1250},
        {"1234,56", 123456},
        {",5", 50},
        {"5,", 500},
        {" 7 ", 700},
        {"0", 0},
        {"+3", 300},
        {"007", 700},
        // a point followed by one or two digits is the decimal mark
        {"12.50", 1250},
        {"1234.5", 123450},
        {"12.5", 1250},
        {".5", 50},
        {"5.", 500},
        {"0.05", 5},
        // decimals after the comma rounded to cents, halves away from zero
        {"0,005", 1},
        {"0,125", 13},
        {"0,004", 0},
        {"1,234", 123},
        {"12,345", 1235},
        {"0,999", 100},
        // the bound: $ 999.999.999,99
        {"999.999.999,99", 99999999999},
        {"999999999,99", 99999999999},
        {"999.999.999,994", 99999999999},
        {"999.999.999,995", no},
        {"1.000.000.000", no},
        {"1000000000", no},
        {"99999999999999999999", no},
        // both marks the other way round, or points where no thousands go
        {"1,234.56", no},
        {"1.2.3,4", no},
        {"12.34,5", no},
        {"1.23,4", no},
        {"12.3456", no},
        {"1234.567", no},
        {"0.500", no},
        {"01.234", no},
        {"1.234.", no},
        {"1..234", no},
        {"1,2,3", no},
        {"1,234,567", no},
        // signs, blanks, exponents, symbols, other digits
        {"-5", no},
        {"-0", no},
        {"-0,001", no},
        {"- 5", no},
        {"1 234", no},
        {"1e3", no},
        {"$5", no},
        {"inf", no},
        {"abc", no},
        {"12a", no},
        {"", no},
        {"  ", no},
        {",", no},
        {".", no},
        {"+", no},
        {"\u0663", no},
    };
    // The bound applies after rounding: 999.999.999,994 comes down to the maximum and is taken,
    // while 999.999.999,995 goes up past it and is refused. A minus is refused even where the
    // value would round to zero, as in -0,001. Three digits after a point make it a thousands
    // mark, so 0.500 and 1234.567 are not read as decimals.
    for (const auto& caso : casos) EXPECT_EQ(parsePrecio(QString::fromUtf8(caso.texto)), caso.centavos) << caso.texto;
}

// What a field that filters its keys lets through: every beginning of a text the reader takes, and no other.
TEST(ParsePrecio, LosComienzosDeUnMontoLegible) {
    // A beginning need not be readable yet: parsePrecio refuses ",", "+" and "1.234.", but more
    // typing can turn them into amounts.
    const char* const comienzos[] = {
        "",         "1",  "1.",    "1.2", "1.23", "1.234", "1.234.",         "1.234.5", "1.234,", "1.234,5",
        "1.234,56", "1,", "1,234", ",",   ".",    "+",     "999.999.999,99", "0.",      "12.50"};
    for (const char* t : comienzos) EXPECT_TRUE(esComienzoDePrecio(QString::fromUtf8(t))) << t;
    // More typing cannot mend these: "1.000.000." could only go on to a thousand million, above
    // the maximum. Blanks are refused here although parsePrecio trims them, so " 7 " reads as 700
    // while " 1" is no beginning.
    const char* const otros[] = {"1,234.", "12.3456",    "1.2345",     "0.500",           "1 ",  " 1", "-",
                                 "1a",     "1.000.000.", "9999999999", "999.999.999,995", "1,2,"};
    for (const char* t : otros) EXPECT_FALSE(esComienzoDePrecio(QString::fromUtf8(t))) << t;
}

// A quantity takes no separator, so 1.000 is refused although parsePrecio reads it as a thousand.
// The range is judged on the value and not on the length: 099999 passes and 100000 does not. The
// last row does not fit in a qint64 and must be refused, not wrapped.
TEST(ParseCantidad, UnEnteroDeUnoANoventaYNueveMil) {
    const std::nullopt_t no = std::nullopt;
    const struct {
        const char* texto;
        std::optional<qint64> cantidad;
    } casos[] = {{"1", 1},
                 {" 7 ", 7},
                 {"+5", 5},
                 {"99999", 99999},
                 {"099999", 99999},
                 {"100000", no},
                 {"0", no},
                 {"-3", no},
                 {"2.5", no},
                 {"1.000", no},
                 {"abc", no},
                 {"", no},
                 {"99999999999999999999", no}};
    for (const auto& caso : casos) EXPECT_EQ(parseCantidad(QString::fromUtf8(caso.texto)), caso.cantidad) << caso.texto;
}

TEST(TotalDeMontos, SumaSinDesbordarYSabeCuandoPasaElMaximo) {
    TotalDeMontos t;
    // The maximum itself is still within bounds; one cent more turns superaElMaximo on.
    t.sumarLinea(kMontoMaximo, 1);
    EXPECT_EQ(t.valor(), kMontoMaximo);
    EXPECT_FALSE(t.superaElMaximo());
    t.sumar(1);
    EXPECT_TRUE(t.superaElMaximo());

    TotalDeMontos lineas;
    lineas.sumarLinea(100000000, kCantidadMaxima);  // $ 1.000.000 x 99.999
    // The product fits in a qint64, so valor() gives it in full instead of cutting it to
    // kMontoMaximo.
    EXPECT_EQ(lineas.valor(), 9999900000000);
    EXPECT_TRUE(lineas.superaElMaximo());

    // Stored figures no dialog bounds: the product and the sum overflow a qint64 and are held, never wrapped.
    constexpr qint64 grande = std::numeric_limits<qint64>::max() / 2;
    TotalDeMontos desborde;
    desborde.sumarLinea(grande, 3);
    EXPECT_EQ(desborde.valor(), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(desborde.superaElMaximo());
    TotalDeMontos suma;
    suma.sumar(grande);
    suma.sumar(grande);
    // Two of these still fit, since twice grande is one below the qint64 maximum; the third is the
    // one that overflows.
    suma.sumar(grande);
    suma.sumar(-grande);
    EXPECT_TRUE(suma.superaElMaximo());  // it overflowed on the way, whatever came after
    EXPECT_EQ(importeDeLinea(grande, 3), std::numeric_limits<qint64>::max());
    // The sign of the product picks the limit, so a negative quantity is held at the minimum.
    EXPECT_EQ(importeDeLinea(grande, -3), std::numeric_limits<qint64>::min());
    EXPECT_EQ(importeDeLinea(1250, 3), 3750);
}

TEST(Porcentajes, RedondeaLejosDeCeroYElTotalQuedaEnRango) {
    EXPECT_EQ(descuentoPorcentaje(1005, 10), 101);  // 100.5
    // The total is the price less the rounded discount, 1005 - 101 = 904. Rounding 904.5 on its
    // own would give 905, and discount and total would no longer add up to the price.
    EXPECT_EQ(totalConDescuento(1005, 10), 904);
    EXPECT_EQ(descuentoPorcentaje(1004, 10), 100);  // 100.4
    EXPECT_EQ(descuentoPorcentaje(1005, -10), -101);
    EXPECT_EQ(descuentoPorcentaje(999, 12.5), 125);  // 124.875
    // The discount is not clamped; the total is.
    EXPECT_EQ(descuentoPorcentaje(1000, 150), 1500);
    // The total stays between zero and the price: 1000 - 1500 gives 0, and a discount of -10 below
    // does not raise 1000 to 1100.
    EXPECT_EQ(totalConDescuento(1000, 150), 0);
    EXPECT_EQ(totalConDescuento(1000, 100), 0);
    EXPECT_EQ(totalConDescuento(1000, 0), 1000);
    EXPECT_EQ(totalConDescuento(1000, -10), 1000);
    EXPECT_EQ(totalConDescuento(0, 10), 0);
}

}  // namespace
