// The sales report rows, the groupings with their paths, and the period of a month.
#include "models/reporte_fila_model.h"

#include "core/json/json.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

using testing_support::con;

namespace {

// Checks the three things a sales report is built from here: the rows read from JSON, the fixed
// list of groupings with the path of each, and the first and last day of a month. Each part is
// tested by itself with a table of expected values. The row tests vary one key of the text below
// and expect FormatoInvalido for a wrong type.
const char* const kFila = R"({"etiqueta": "Alimentos", "cantidad": 34, "total_vendido": 8950000, "costo": 6000000,
    "ganancia": 2950000})";

TEST(ReporteFilaModelTest, ReadsTheRowAndAnAbsentProfitIsNone) {
    const ReporteFilaModel f = ReporteFilaModel::fromJson(Json::parse(kFila));
    EXPECT_EQ(f.etiqueta, "Alimentos");
    EXPECT_EQ(f.cantidad, 34);
    EXPECT_EQ(f.totalVendido, 8950000);
    EXPECT_EQ(f.costo, 6000000);
    EXPECT_EQ(f.ganancia, 2950000);

    Json sinGanancia = Json::parse(kFila);
    // Without ganancia and costo the row is still read, and the profit is none, not 0.
    sinGanancia.erase("ganancia");
    sinGanancia.erase("costo");
    EXPECT_EQ(ReporteFilaModel::fromJson(sinGanancia).ganancia, std::nullopt);
    // Zero and a loss are real values. With -125000 the row still has 8950000 sold and a cost of
    // 6000000, so the profit is taken from the answer and not worked out as 2950000.
    EXPECT_EQ(ReporteFilaModel::fromJson(con(kFila, "ganancia", 0)).ganancia, 0);
    EXPECT_EQ(ReporteFilaModel::fromJson(con(kFila, "ganancia", -125000)).ganancia, -125000);

    struct Caso {
        const char* clave;
        Json valor;
    };
    // Label, quantity and total do not accept null. The cost and the profit may be absent, but a
    // text or a fraction such as 29.5 is refused and not converted or rounded.
    const Caso malos[] = {{"etiqueta", nullptr},      {"cantidad", nullptr}, {"cantidad", "34"},
                          {"total_vendido", nullptr}, {"costo", "6000000"},  {"ganancia", 29.5}};
    for (const Caso& caso : malos) {
        EXPECT_THROW(ReporteFilaModel::fromJson(con(kFila, caso.clave, caso.valor)), FormatoInvalido)
            << caso.clave << " = " << caso.valor.dump();
    }
}

TEST(TipoReporteTest, EachGroupingInOrderWithItsPath) {
    const QList<std::pair<TipoReporte, QString>> esperados = {
        {TipoReporte::rubro, "/reportes/ventas-por-rubro"},
        {TipoReporte::marca, "/reportes/ventas-por-marca"},
        {TipoReporte::zona, "/reportes/ventas-por-zona"},
        {TipoReporte::vendedor, "/reportes/ventas-por-vendedor"},
    };
    // Stops the test if the lengths differ, because the loop below indexes both lists by the size
    // of the expected one.
    ASSERT_EQ(tiposReporte().size(), esperados.size());
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(tiposReporte()[i], esperados[i].first);
        EXPECT_EQ(rutaDeTipoReporte(esperados[i].first), esperados[i].second);
    }
}

TEST(PeriodoMensualTest, FromTheFirstToTheLastDayOfTheMonth) {
    struct Caso {
        QDate dia;
        QDate desde;
        QDate hasta;
    };
    // The given day may lie anywhere in the month: February 14, 2023 gives the 1st to the 28th.
    // The first and the last day of a month are tried as input too, and must stay in their own
    // month.
    const Caso casos[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},  // leap February
        {QDate(2023, 2, 14), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2100, 2, 10), QDate(2100, 2, 1), QDate(2100, 2, 28)},     // a century that is not leap
        {QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},  // December: not into the next year
        {QDate(2024, 4, 30), QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {QDate(2025, 1, 15), QDate(2025, 1, 1), QDate(2025, 1, 31)},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(periodoDelMes(caso.dia), (PeriodoMensual{caso.desde, caso.hasta}))
            << caso.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(primerDiaDelMes(caso.dia), caso.desde);
    }
}

}  // namespace
