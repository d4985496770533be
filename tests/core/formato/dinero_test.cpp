#include "core/formato/dinero.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Pesos, TablaDeMontos) {
    const struct {
        double enPesos;
        const char* texto;
    } casos[] = {
        {1234.5, "$ 1.234,50"},     {1234, "$ 1.234"},          {0.07, "$ 0,07"},
        {1234567.89, "$ 1.234.567,89"}, {-0.5, "-$ 0,50"},      {0, "$ 0"},
        {999.999, "$ 1.000"},       {1000.1, "$ 1.000,10"},     {-1234.5, "-$ 1.234,50"},
        {-0.004, "$ 0"},            {0.005, "$ 0,01"},          {-0.005, "-$ 0,01"},
        {12.345, "$ 12,35"},        {-12.345, "-$ 12,35"},      {100, "$ 100"},
        {100000, "$ 100.000"},      {1000000, "$ 1.000.000"},   {-1000000.1, "-$ 1.000.000,10"},
        {0.1 + 0.2, "$ 0,30"},      {-0.0, "$ 0"},
    };
    for (const auto& caso : casos) EXPECT_EQ(pesos(caso.enPesos), QString::fromUtf8(caso.texto)) << caso.enPesos;
}

TEST(Pesos, DesdeCentavosEsExactoEnLosExtremos) {
    EXPECT_EQ(pesosDeCentavos(123450), QStringLiteral("$ 1.234,50"));
    EXPECT_EQ(pesosDeCentavos(-7), QStringLiteral("-$ 0,07"));
    EXPECT_EQ(pesosDeCentavos(std::numeric_limits<qint64>::max()), QStringLiteral("$ 92.233.720.368.547.758,07"));
    EXPECT_EQ(pesosDeCentavos(std::numeric_limits<qint64>::min()), QStringLiteral("-$ 92.233.720.368.547.758,08"));
    // Out of the range of cents the text saturates instead of overflowing.
    EXPECT_EQ(pesos(1e300), QStringLiteral("$ 92.233.720.368.547.758,07"));
}

TEST(Pesos, FormaPlanaDeListas) {
    EXPECT_EQ(pesosPlano(1250), QStringLiteral("$12.50"));
    EXPECT_EQ(pesosPlano(-1250), QStringLiteral("$-12.50"));
    EXPECT_EQ(pesosPlano(5), QStringLiteral("$0.05"));
    EXPECT_EQ(pesosPlano(-5), QStringLiteral("$-0.05"));
    EXPECT_EQ(pesosPlano(0), QStringLiteral("$0.00"));
    EXPECT_EQ(pesosPlano(123456789), QStringLiteral("$1234567.89"));
}

TEST(NumeroAr, ComaDecimalSinSeparadorDeMiles) {
    const struct {
        double x;
        const char* texto;
    } casos[] = {
        {12.0, "12"},   {12.5, "12,5"},      {0.1, "0,1"},        {-3.5, "-3,5"}, {7.25, "7,25"},
        {-0.0, "0"},    {1234567.0, "1234567"}, {1234.5, "1234,5"}, {1e-7, "0,0000001"},
        {1e21, "1000000000000000000000"}, {0.1 + 0.2, "0,30000000000000004"},
    };
    for (const auto& caso : casos) EXPECT_EQ(numeroAr(caso.x), QString::fromUtf8(caso.texto)) << caso.x;
}

TEST(ParseMonto, AceptaComaOPuntoYRedondeaACentavos) {
    const struct {
        const char* texto;
        qint64 centavos;
    } casos[] = {
        {"12,5", 1250}, {"12.50", 1250}, {" 7 ", 700},   {",5", 50},      {"5,", 500},
        {"0", 0},       {"1,005", 101},  {"1,004", 100}, {"-1,005", -101}, {"0,999", 100},
        {"+3", 300},    {"1.2345", 123}, {"1,0050000001", 101}, {"999999,995", 100000000},
    };
    for (const auto& caso : casos) EXPECT_EQ(parseMonto(QString::fromUtf8(caso.texto)), caso.centavos) << caso.texto;
}

TEST(ParseMonto, RechazaLoQueNoEsUnMonto) {
    const char* const casos[] = {"", "  ", "abc", "12a", "1.234,50", "12,5,0", "-", ",", "1e3",
                                 "- 5", "$5", "99999999999999999999"};
    for (const char* texto : casos) EXPECT_EQ(parseMonto(QString::fromUtf8(texto)), std::nullopt) << texto;
}

// The price of a form typed the Argentine way: points are thousands only where they cannot be decimals.
TEST(ParsePrecio, LeeLosMilesALaArgentina) {
    const struct {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1.234,56", 123456}, {"1.234", 123400},   {"1.005", 100500}, {"1234.5", 123450},  {"12.50", 1250},
        {"12,5", 1250},       {"0", 0},            {" 7 ", 700},      {"1.234.567", 123456700},
        {"1.234.567,8", 123456780}, {"12.3456", 1235}, {"0,005", 1},
        {"", std::nullopt},   {"  ", std::nullopt}, {",", std::nullopt}, {"-5", std::nullopt},
        {"-0,001", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& caso : casos) EXPECT_EQ(parsePrecio(QString::fromUtf8(caso.texto)), caso.centavos) << caso.texto;
}

TEST(Porcentajes, RedondeaLejosDeCeroYElTotalQuedaEnRango) {
    EXPECT_EQ(descuentoPorcentaje(1005, 10), 101);  // 100.5
    EXPECT_EQ(totalConDescuento(1005, 10), 904);
    EXPECT_EQ(descuentoPorcentaje(1004, 10), 100);  // 100.4
    EXPECT_EQ(descuentoPorcentaje(1005, -10), -101);
    EXPECT_EQ(descuentoPorcentaje(999, 12.5), 125);  // 124.875
    // The discount is not clamped; the total is.
    EXPECT_EQ(descuentoPorcentaje(1000, 150), 1500);
    EXPECT_EQ(totalConDescuento(1000, 150), 0);
    EXPECT_EQ(totalConDescuento(1000, 100), 0);
    EXPECT_EQ(totalConDescuento(1000, 0), 1000);
    EXPECT_EQ(totalConDescuento(1000, -10), 1000);
    EXPECT_EQ(totalConDescuento(0, 10), 0);
}

}  // namespace
