// The amount typed in the cash register dialogs: money read the Argentine way, and each dialog's bound.
#include "screens/comun/leer_monto.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>

namespace {

struct Caso {
    const char* texto;
    std::optional<qint64> ceroOMas;    // opening and closing
    std::optional<qint64> mayorACero;  // a movement
};

const std::nullopt_t no = std::nullopt;

TEST(LeerMonto, GramaticaYCotas) {
    const Caso casos[] = {
        {"12,5", 1250, 1250},
        {"12.5", 1250, 1250},
        {"12,50", 1250, 1250},
        {"  7 ", 700, 700},
        {",5", 50, 50},
        {"5.", 500, 500},
        {"+5", 500, 500},
        {"0,005", 1, 1},  // halves away from zero
        {"0,125", 13, 13},
        {"0,004", 0, no},  // a movement of no cents moves nothing
        {"0", 0, no},
        {"0,00", 0, no},
        {"-0", no, no},  // no sign: nothing typed here is negative
        {"-1", no, no},
        {"-0,004", no, no},  // below 0 although it rounds to 0 cents
        {"-12,5", no, no},
        {"1.500", 150000, 150000},  // thousands, never $1.50
        {"1.234,56", 123456, 123456},
        {"1.234.567", 123456700, 123456700},
        {"999.999.999,99", 99999999999, 99999999999},
        {"1.000.000.000", no, no},  // past $ 999.999.999,99
        {"1,234.56", no, no},       // never misread as $1.23
        {"12.3456", no, no},
        {"1 234", no, no},
        {"1e3", no, no},
        {"1E3", no, no},
        {"inf", no, no},
        {"Infinity", no, no},
        {"nan", no, no},
        {"abc", no, no},
        {"12a", no, no},
        {"$12", no, no},
        {"", no, no},
        {"   ", no, no},
        {",", no, no},
        {"-", no, no},
        {"99999999999999999999", no, no},  // past what cents can hold
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(leerMonto(QString::fromUtf8(c.texto), CotaDeMonto::ceroOMas), c.ceroOMas);
        EXPECT_EQ(leerMonto(QString::fromUtf8(c.texto), CotaDeMonto::mayorACero), c.mayorACero);
    }
}

}  // namespace
