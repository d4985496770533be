// The notices and the low-stock list read strictly, and the exact bytes of the low-stock CSV.
#include "models/faltante_model.h"
#include "models/notificacion_model.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <optional>

namespace {

// Checks the notices and the low-stock list as read from JSON, and then the CSV text the list
// produces. Both readers take an object whose "data" list is required and whose counter falls back
// to 0, and one bad entry fails the whole answer with FormatoInvalido. The CSV tests skip the
// JSON: they build rows by hand, put them in a FaltantesModel and compare the complete output byte
// by byte, so byte order mark, separators, quoting and line ends are all fixed by them.
TEST(NotificacionModelTest, DefaultsOfANoticeAndItsLevel) {
    const NotificacionesModel m = NotificacionesModel::fromJson(Json::parse(R"({"data": [
        {"tipo": "stock", "titulo": "Stock bajo"},
        {"tipo": "point", "nivel": "alerta", "titulo": "Cobro rechazado", "detalle": "Terminal 2", "cantidad": 3},
        {"tipo": "otro", "nivel": "urgente", "titulo": "x", "detalle": null, "cantidad": null}]})"));
    // The answer has three notices but no "total", and the result is 0: the counter is never
    // worked out from the list.
    EXPECT_EQ(m.total, 0);
    ASSERT_EQ(m.data.size(), 3);
    const NotificacionModel& plana = m.data[0];
    EXPECT_EQ(plana.tipo, TipoNotificacion::kStock);
    EXPECT_EQ(plana.nivel, "aviso");
    EXPECT_FALSE(plana.esAlerta());
    EXPECT_EQ(plana.detalle, QString());
    EXPECT_EQ(plana.cantidad, 0);
    EXPECT_TRUE(m.data[1].esAlerta());
    EXPECT_EQ(m.data[1].detalle, "Terminal 2");
    EXPECT_EQ(m.data[1].cantidad, 3);
    EXPECT_FALSE(m.data[2].esAlerta());  // any level but "alerta" is a plain notice
    EXPECT_EQ(m.data[2].tipo, "otro");

    // The other way round, a total of 7 with an empty list is kept as sent.
    EXPECT_EQ(NotificacionesModel::fromJson(Json::parse(R"({"total": 7, "data": []})")).total, 7);
    for (const char* malo :
         {R"({"total": 1})", R"({"data": {}})", R"({"total": "1", "data": []})", R"({"data": [{"titulo": "x"}]})",
          R"({"data": [{"tipo": "stock"}]})", R"({"data": [{"tipo": "stock", "titulo": "x", "cantidad": 1.5}]})"})
        EXPECT_THROW(NotificacionesModel::fromJson(Json::parse(malo)), FormatoInvalido) << malo;
}

TEST(FaltanteModelTest, ReadsTheListInOrder) {
    const FaltantesModel m = FaltantesModel::fromJson(Json::parse(R"({"sin_stock": 1, "data": [
        {"id": "a1", "descripcion": "Collar", "marca": "Pup", "rubro": "Accesorios", "codigo_barras": "779",
         "stock_actual": 0, "stock_minimo": 5, "faltan": 5},
        {"id": "a2", "descripcion": "Pipeta", "stock_actual": 2, "stock_minimo": 3, "faltan": 1}]})"));
    EXPECT_EQ(m.sinStock, 1);
    ASSERT_EQ(m.data.size(), 2);
    // The last three numbers are the current stock, the minimum and the missing units, in that
    // order: 0, 5 and 5.
    EXPECT_EQ(m.data[0], (FaltanteModel{"a1", "Collar", QStringLiteral("Pup"), QStringLiteral("Accesorios"),
                                        QStringLiteral("779"), 0, 5, 5}));
    EXPECT_EQ(m.data[1].id, "a2");
    EXPECT_FALSE(m.data[1].marca || m.data[1].rubro || m.data[1].codigoBarras);
    EXPECT_EQ(FaltantesModel::fromJson(Json::parse(R"({"data": []})")).sinStock, 0);

    // The three stock numbers are required like the id and the description, whereas brand,
    // category and barcode may be absent, as in the second row above.
    for (const char* clave : {"id", "descripcion", "stock_actual", "stock_minimo", "faltan"}) {
        Json json = Json::parse(R"({"data": [{"id": "a", "descripcion": "d", "stock_actual": 1, "stock_minimo": 1,
                                              "faltan": 0}]})");
        json["data"][0].erase(clave);
        EXPECT_THROW(FaltantesModel::fromJson(json), FormatoInvalido) << clave;
    }
    // The counter alone is not enough: without "data" the answer fails instead of giving an empty
    // list.
    EXPECT_THROW(FaltantesModel::fromJson(Json::parse(R"({"sin_stock": 0})")), FormatoInvalido);
}

// Builds a row from just the cells a case is about. The default numbers explain the ending "1;2;1"
// in most expected rows. The id is fixed because it is not written to the CSV.
FaltanteModel fila(QString descripcion, std::optional<QString> marca = std::nullopt,
                   std::optional<QString> rubro = std::nullopt, std::optional<QString> codigo = std::nullopt,
                   qint64 actual = 1, qint64 minimo = 2, qint64 faltan = 1) {
    return {QStringLiteral("id"),
            std::move(descripcion),
            std::move(marca),
            std::move(rubro),
            std::move(codigo),
            actual,
            minimo,
            faltan};
}

TEST(FaltantesCsvTest, TheBytesOfTheFile) {
    // These three bytes are U+FEFF in UTF-8, the mark by which spreadsheet programs recognise the
    // encoding.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray cabecera = bom + "producto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan\r\n";
    struct Caso {
        const char* nombre;
        QList<FaltanteModel> filas;
        QByteArray esperado;
    };
    // The apostrophe depends on the first character of a text cell: the text "-5" gets one, the
    // number -3 does not. It is added before quoting, so =a;"b" first becomes '=a;"b", then its
    // quotes are doubled, and last the whole cell is enclosed, which leaves the apostrophe inside
    // the quotes.
    const Caso casos[] = {
        {"empty list: the header and one CR LF", {}, cabecera},
        {"every cell",
         {fila("Collar", "Pup", "Accesorios", "779123", 0, 5, 5)},
         cabecera + "Collar;Pup;Accesorios;779123;0;5;5\r\n"},
        {"missing cells are empty", {fila("Pipeta")}, cabecera + "Pipeta;;;;1;2;1\r\n"},
        {"negative numbers", {fila("x", {}, {}, {}, -3, 2, 5)}, cabecera + "x;;;;-3;2;5\r\n"},
        {"formula starts get an apostrophe",
         {fila("=SUM(A1)", "+54", "-5", "@x")},
         cabecera + "'=SUM(A1);'+54;'-5;'@x;1;2;1\r\n"},
        {"only at the start", {fila("a=b", "1-2")}, cabecera + "a=b;1-2;;;1;2;1\r\n"},
        {"a semicolon is quoted", {fila("a;b")}, cabecera + "\"a;b\";;;;1;2;1\r\n"},
        {"double quotes are doubled and enclosed",
         {fila("x", "Dr. \"Pet\"")},
         cabecera + "x;\"Dr. \"\"Pet\"\"\";;;1;2;1\r\n"},
        {"apostrophe first, then quotes", {fila("=a;\"b\"")}, cabecera + "\"'=a;\"\"b\"\"\";;;;1;2;1\r\n"},
        {"a line break is quoted, not split",
         {fila("dos\nlineas", "cr\rsolo", "crlf\r\nfin")},
         cabecera + "\"dos\nlineas\";\"cr\rsolo\";\"crlf\r\nfin\";;1;2;1\r\n"},
        {"other characters unchanged", {fila("Ñandú, 'x' \t", "", " ")}, cabecera + "Ñandú, 'x' \t;; ;;1;2;1\r\n"},
        {"rows in list order", {fila("b"), fila("a")}, cabecera + "b;;;;1;2;1\r\na;;;;1;2;1\r\n"},
    };
    for (const Caso& caso : casos) {
        FaltantesModel m;
        // Only the rows are set; sinStock keeps its default, as no expected output contains it.
        m.data = caso.filas;
        const QString csv = m.aCsv();
        // Checks the mark as a character of the string itself, before the conversion to bytes.
        // There is always a first character, since even an empty list produces the header.
        EXPECT_EQ(csv.front(), QChar(0xFEFF)) << caso.nombre;
        EXPECT_EQ(csv.toUtf8(), caso.esperado) << caso.nombre;
    }
}

}  // namespace
