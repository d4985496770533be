// The ARCA records read strictly: the voucher with its defaults and dates, the status, the configuration,
// and the body that saving the configuration sends.
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/arca_resultados.h"
#include "models/comprobante_arca_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// Holds the six required keys and nothing else. The tests below add, replace or erase keys on a
// fresh copy, so each failure can be traced to a single key.
const char* const kComprobanteMinimo =
    R"({"id": "cb-1", "letra": "B", "tipo": 6, "punto_venta": 3, "importe_total": 12100, "importe_neto": 10000})";

// Adds the key or replaces its value in the minimal voucher, then reads it. Errors are not caught
// here, so callers can also expect FormatoInvalido from it.
ComprobanteArcaModel comprobanteCon(const char* clave, const Json& valor) {
    Json json = Json::parse(kComprobanteMinimo);
    json[clave] = valor;
    return ComprobanteArcaModel::fromJson(json);
}

// Pins each default by value, then shows that a null gives the same record as a missing key.
TEST(ComprobanteArcaModelTest, AMinimalVoucherTakesEveryDefault) {
    const ComprobanteArcaModel c = ComprobanteArcaModel::fromJson(Json::parse(kComprobanteMinimo));
    EXPECT_EQ(c.id, "cb-1");
    EXPECT_EQ(c.letra, "B");
    EXPECT_EQ(c.tipo, 6);
    EXPECT_EQ(c.puntoVenta, 3);
    EXPECT_EQ(c.importeTotal, 12100);
    EXPECT_EQ(c.importeNeto, 10000);
    EXPECT_EQ(c.nombreTipo, "Factura B");
    EXPECT_EQ(c.estado, "pendiente");
    EXPECT_TRUE(c.pendiente());
    EXPECT_FALSE(c.autorizado() || c.rechazado());
    EXPECT_EQ(c.importeIva, 0);
    EXPECT_EQ(c.docTipo, 99);
    EXPECT_EQ(c.docNro, "0");
    EXPECT_EQ(c.condicionIvaReceptor, 5);
    EXPECT_EQ(c.ambiente, "homologacion");
    EXPECT_TRUE(c.esPrueba());
    // These are optionals, so the test is whether they hold a value at all; a number of 0 would
    // count as present.
    EXPECT_FALSE(c.numero || c.numeroCompleto || c.fecha || c.cae || c.caeVence || c.qrUrl || c.error);
    EXPECT_TRUE(c.ivaDetalle.isEmpty());

    // null stands for absent everywhere.
    Json nulos = Json::parse(kComprobanteMinimo);
    for (const char* clave :
         {"estado", "nombre_tipo", "numero", "numero_completo", "importe_iva", "doc_tipo", "doc_nro",
          "condicion_iva_receptor", "ambiente", "fecha", "cae", "cae_vence", "qr_url", "error", "iva_detalle"})
        nulos[clave] = nullptr;
    // Compares whole records, so a null that was read as an empty text or a zero where the default
    // differs would be noticed.
    EXPECT_EQ(ComprobanteArcaModel::fromJson(nulos), c);
}

TEST(ComprobanteArcaModelTest, ReadsAnAuthorisedVoucherWithItsVatDetail) {
    Json json = Json::parse(kComprobanteMinimo);
    // update() overwrites keys already there and adds the others, so the six required ones keep
    // their minimal values.
    json.update(Json::parse(R"({
        "estado": "autorizado", "nombre_tipo": "Factura A", "numero": 42, "numero_completo": "00003-00000042",
        "importe_iva": 2100, "doc_tipo": 80, "doc_nro": "20123456789", "condicion_iva_receptor": 1,
        "ambiente": "produccion", "fecha": "2025-03-05", "cae": "75123456789012", "cae_vence": "2025-03-15T00:00:00Z",
        "qr_url": "https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjF9", "error": null,
        "iva_detalle": [{"alicuota": 21, "base": 8000, "importe": 1680}, {"alicuota": 10.5, "base": 2000, "importe": 210}]
    })"));
    const ComprobanteArcaModel c = ComprobanteArcaModel::fromJson(json);
    EXPECT_TRUE(c.autorizado());
    EXPECT_FALSE(c.esPrueba());
    EXPECT_EQ(c.nombreTipo, "Factura A");
    EXPECT_EQ(c.numero, 42);
    EXPECT_EQ(c.numeroCompleto, QStringLiteral("00003-00000042"));
    EXPECT_EQ(c.importeIva, 2100);
    EXPECT_EQ(c.docTipo, 80);
    EXPECT_EQ(c.docNro, "20123456789");
    EXPECT_EQ(c.condicionIvaReceptor, 1);
    EXPECT_EQ(c.fecha, QDate(2025, 3, 5));
    EXPECT_EQ(c.cae, QStringLiteral("75123456789012"));
    // The expiry arrived with a time and a zone; only its calendar day is kept.
    EXPECT_EQ(c.caeVence, QDate(2025, 3, 15));
    EXPECT_EQ(c.qrUrl, QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjF9"));
    // Rates may have decimals, while amounts are whole numbers. The two amounts add up to 1890
    // although "importe_iva" says 2100: the record keeps the figures as sent and does not check
    // one against the other.
    const QList<IvaDetalleArca> esperado{{21.0, 8000, 1680}, {10.5, 2000, 210}};
    EXPECT_EQ(c.ivaDetalle, esperado);
}

TEST(ComprobanteArcaModelTest, StatesEnvironmentsDatesAndDocumentNumbers) {
    EXPECT_TRUE(comprobanteCon("estado", "rechazado").rechazado());
    // A state the app does not know is none of the three.
    const ComprobanteArcaModel raro = comprobanteCon("estado", "en_proceso");
    EXPECT_FALSE(raro.pendiente() || raro.autorizado() || raro.rechazado());
    // Anything but "produccion" is a test.
    EXPECT_TRUE(comprobanteCon("ambiente", "Produccion").esPrueba());
    EXPECT_TRUE(comprobanteCon("ambiente", "").esPrueba());

    // A date is read from the first ten characters. Text that is too short or names no real day,
    // such as 30 February, gives no date instead of failing the record.
    const std::pair<Json, std::optional<QDate>> fechas[] = {
        {"2024-03-05T10:00:00-03:00", QDate(2024, 3, 5)},  // the first ten characters, no change of zone
        {"2024-3-5", std::nullopt},                        // written without leading zeros: under ten
        {"2024-3-05 10:00", std::nullopt},                 // ten characters that are no date
        {"2024-02-30", std::nullopt},
        {"", std::nullopt},
    };
    // Both date keys go through the same table, so they must follow the same rule.
    for (const auto& [texto, esperada] : fechas) {
        EXPECT_EQ(comprobanteCon("fecha", texto).fecha, esperada) << texto.dump();
        EXPECT_EQ(comprobanteCon("cae_vence", texto).caeVence, esperada) << texto.dump();
    }

    // The document number may come as a number or as text. The first value does not fit in 32
    // bits, so a narrower conversion would change its digits; text keeps its dashes.
    const std::pair<Json, QString> documentos[] = {
        {20123456789LL, "20123456789"},  // a number keeps its decimal text
        {"30-71234567-9", "30-71234567-9"},
        {0, "0"},
    };
    for (const auto& [valor, esperado] : documentos) EXPECT_EQ(comprobanteCon("doc_nro", valor).docNro, esperado);
}

TEST(ComprobanteArcaModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheRecord) {
    // Each round starts from a whole voucher and removes one key, so the exception can only be due
    // to that key.
    for (const char* clave : {"id", "letra", "tipo", "punto_venta", "importe_total", "importe_neto"}) {
        Json json = Json::parse(kComprobanteMinimo);
        json.erase(clave);
        EXPECT_THROW(ComprobanteArcaModel::fromJson(json), FormatoInvalido) << clave;
    }
    // A key being optional does not excuse a wrong type: a boolean state or a numeric date fails
    // the record. An amount of 121.5 is refused and not rounded, and one bad item, or one lacking
    // a key, is enough to fail the whole VAT detail.
    const std::pair<const char*, Json> casos[] = {
        {"id", 1},
        {"tipo", "6"},
        {"importe_total", 121.5},
        {"estado", true},
        {"fecha", 20240305},
        {"iva_detalle", Json::object()},
        {"iva_detalle", Json::parse(R"([{"alicuota": "21", "base": 1, "importe": 1}])")},
        {"iva_detalle", Json::parse(R"([{"alicuota": 21, "base": 1}])")},
    };
    for (const auto& [clave, valor] : casos)
        EXPECT_THROW(comprobanteCon(clave, valor), FormatoInvalido) << clave << " = " << valor.dump();
}

// An empty object equals a default-constructed state, inactive and in test mode. Leaving keys out
// is fine, but a text "true" or a numeric cuit is not converted.
TEST(ArcaEstadoTest, EveryKeyIsOptionalButTypesAreChecked) {
    const ArcaEstado vacio = ArcaEstado::fromJson(Json::object());
    EXPECT_EQ(vacio, ArcaEstado{});
    EXPECT_FALSE(vacio.activo);
    EXPECT_TRUE(vacio.esPrueba());

    const ArcaEstado e = ArcaEstado::fromJson(Json::parse(R"({
        "activo": true, "ambiente": "produccion", "condicion_iva": "responsable_inscripto", "razon_social": "Vet SA",
        "cuit": "30712345679", "domicilio": "Calle 1", "ingresos_brutos": "901-1", "inicio_actividades": "2020-01-02"})"));
    EXPECT_TRUE(e.activo);
    EXPECT_FALSE(e.esPrueba());
    EXPECT_EQ(e.condicionIva, QStringLiteral("responsable_inscripto"));
    EXPECT_EQ(e.razonSocial, QStringLiteral("Vet SA"));
    EXPECT_EQ(e.cuit, QStringLiteral("30712345679"));
    EXPECT_EQ(e.domicilio, QStringLiteral("Calle 1"));
    EXPECT_EQ(e.ingresosBrutos, QStringLiteral("901-1"));
    EXPECT_EQ(e.inicioActividades, QStringLiteral("2020-01-02"));

    EXPECT_THROW(ArcaEstado::fromJson(Json::parse(R"({"activo": "true"})")), FormatoInvalido);
    EXPECT_THROW(ArcaEstado::fromJson(Json::parse(R"({"cuit": 30712345679})")), FormatoInvalido);
    // The root must be an object, even though an empty one would do.
    EXPECT_THROW(ArcaEstado::fromJson(Json::array()), FormatoInvalido);
}

// The four required keys of a configuration; the loop further down removes them one at a time.
const char* const kConfiguracionMinima =
    R"({"cuit": "20123456789", "razon_social": "Vet", "condicion_iva": "monotributista", "punto_venta": 2})";

// Covers the start of activities, which is kept in two forms, and the certificate's expiry, the
// one date here that becomes a local date and time.
TEST(ArcaConfiguracionModelTest, DefaultsTheStartOfActivitiesAndTheCertificateExpiry) {
    const ArcaConfiguracionModel minima = ArcaConfiguracionModel::fromJson(Json::parse(kConfiguracionMinima));
    EXPECT_EQ(minima.puntoVenta, 2);
    EXPECT_EQ(minima.concepto, 1);
    EXPECT_EQ(minima.ambiente, "homologacion");
    EXPECT_FALSE(minima.activo || minima.tieneClave || minima.tieneCertificado);
    EXPECT_FALSE(minima.inicioActividades || minima.inicioActividadesRecibido || minima.ingresosBrutos ||
                 minima.domicilio || minima.certificadoVence);

    Json json = Json::parse(kConfiguracionMinima);
    json.update(Json::parse(R"({"concepto": 3, "ambiente": "produccion", "activo": true, "tiene_clave": true,
        "tiene_certificado": true, "inicio_actividades": "2019-07-01T00:00:00.000000Z", "ingresos_brutos": "x",
        "domicilio": "y", "certificado_vence": "2026-07-01T15:00:00Z"})"));
    const ArcaConfiguracionModel c = ArcaConfiguracionModel::fromJson(json);
    EXPECT_EQ(c.concepto, 3);
    EXPECT_FALSE(c.esPrueba());
    EXPECT_TRUE(c.activo && c.tieneClave && c.tieneCertificado);
    // The short form is the first ten characters, for showing; the received text beside it stays
    // untouched.
    EXPECT_EQ(c.inicioActividades, QStringLiteral("2019-07-01"));
    EXPECT_EQ(c.inicioActividadesRecibido, QStringLiteral("2019-07-01T00:00:00.000000Z")) << "whole, to save it back";
    ASSERT_TRUE(c.certificadoVence);
    EXPECT_EQ(c.certificadoVence->timeSpec(), Qt::LocalTime);
    // QDateTime compares instants, so the local time equals 15:00 UTC whatever zone the test runs
    // in.
    EXPECT_EQ(*c.certificadoVence, QDateTime(QDate(2026, 7, 1), QTime(15, 0), Qt::UTC));

    // A short start of activities is kept whole; an expiry that does not parse is none, not a failure.
    json["inicio_actividades"] = "2019";
    json["certificado_vence"] = "pronto";
    const ArcaConfiguracionModel corta = ArcaConfiguracionModel::fromJson(json);
    EXPECT_EQ(corta.inicioActividades, QStringLiteral("2019"));
    EXPECT_EQ(corta.inicioActividadesRecibido, QStringLiteral("2019"));
    EXPECT_FALSE(corta.certificadoVence);

    // Removes the required keys in turn, as in the voucher's test.
    for (const char* clave : {"cuit", "razon_social", "condicion_iva", "punto_venta"}) {
        Json sin = Json::parse(kConfiguracionMinima);
        sin.erase(clave);
        EXPECT_THROW(ArcaConfiguracionModel::fromJson(sin), FormatoInvalido) << clave;
    }
    Json tipoMalo = Json::parse(kConfiguracionMinima);
    // Contrast with "pronto" above: text that is no date means no expiry, while a value that is
    // not text fails the record.
    tipoMalo["certificado_vence"] = 1;
    EXPECT_THROW(ArcaConfiguracionModel::fromJson(tipoMalo), FormatoInvalido);
}

// The first comparison is made on the dumped text, so the order of the keys counts as well as
// their values. Spaces around the fields are trimmed, the cuit loses its dashes, and blank
// optional fields become null.
TEST(ArcaConfiguracionValoresTest, TheFormBecomesTheBodyInItsOrder) {
    const ArcaConfiguracionValores v = ArcaConfiguracionValores::desdeFormulario(
        " 20-12345678-9 ", "  Vet SA ", "monotributista", " 4 ", 2, "produccion", "  ", "", "5/3/2024");
    EXPECT_EQ(v.toJson().dump(),
              R"({"cuit":"20123456789","razon_social":"Vet SA","condicion_iva":"monotributista","punto_venta":4,)"
              R"("concepto":2,"ambiente":"produccion","domicilio":null,"ingresos_brutos":null,)"
              R"("inicio_actividades":"2024-03-05"})");

    // Switching on or off adds "activo" at the end; a point of sale that is no number goes as 0.
    const ArcaConfiguracionValores activar = ArcaConfiguracionValores::desdeFormulario(
        "20123456789", "Vet", "exento", "cuatro", 1, "homologacion", " Calle 1 ", "901", "2024-03-05", false);
    // The last argument of the form, left out in the first case, is what adds "activo"; with false
    // it must still appear in the body.
    const Json body = activar.toJson();
    EXPECT_EQ(body["punto_venta"], 0);
    EXPECT_EQ(body["domicilio"], "Calle 1");
    EXPECT_EQ(body["ingresos_brutos"], "901");
    // The form takes day/month/year, so a date already in ISO order is not recognised and is sent
    // as null.
    EXPECT_TRUE(body["inicio_actividades"].is_null());
    EXPECT_EQ(body.back(), false);
    EXPECT_EQ(std::prev(body.end()).key(), "activo");

    // The parts are split at slashes, reordered and padded: "5/3/2024" becomes "2024-03-05".
    // Dashes or a two-digit year give no value.
    const std::pair<const char*, std::optional<QString>> fechas[] = {
        {"05/03/2024", QStringLiteral("2024-03-05")},
        {" 31/12/1999 ", QStringLiteral("1999-12-31")},
        {"45/13/2024", QStringLiteral("2024-13-45")},  // as typed: no range test
        {"5-3-2024", std::nullopt},
        {"5/3/24", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [texto, esperada] : fechas)
        EXPECT_EQ(ArcaConfiguracionValores::fechaIso(texto), esperada) << texto;
}

// "B" comes before "A" both in the text and in the expected list, so a container that sorted its
// keys would fail.
TEST(ArcaResultadosTest, APassedTestKeepsItsNumbersInOrder) {
    const ArcaPruebaResultado r =
        ArcaPruebaResultado::fromJson(Json::parse(R"({"message": "Conexión OK.", "ultimos": {"B": 122, "A": 15}})"));
    // The true is not in the JSON: a reply with this shape is read as a passed test.
    const ArcaPruebaResultado esperado{
        QStringLiteral("Conexión OK."), true, {{QStringLiteral("B"), 122}, {QStringLiteral("A"), 15}}};
    EXPECT_EQ(r, esperado);
    // Both keys are required, "ultimos" must be an object and not a list, and its numbers may not
    // come as text.
    for (const char* malo : {R"({"message": "x", "ultimos": {"A": "5"}})", R"({"message": "x"})", R"({"ultimos": {}})",
                             R"({"message": "x", "ultimos": []})"})
        EXPECT_THROW(ArcaPruebaResultado::fromJson(Json::parse(malo)), FormatoInvalido) << malo;
}

}  // namespace
