// The Point records read strictly, the charge without a sale, and the state of a payment intent judged from the
// backend's status text.
#include "models/point_cobro_model.h"
#include "models/point_device_model.h"
#include "models/point_payment_estado.h"

#include "support/json_de_prueba.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using testing_support::con;

namespace {

// Checks how Point charges and devices are read from JSON, and two judgements made on the result:
// whether a charge was approved without a linked sale, and which state a status text stands for.
// The charge tests change one key of the full or the minimal object and compare the model or
// expect FormatoInvalido. The two judgements treat text differently: the state of a charge must
// match exactly, while a payment status is searched for words regardless of case.
const char* const kCobroCompleto = R"({
    "id": "pc-1", "monto": 250000, "estado": "aprobado", "terminal_id": "PAX_A910__SMARTPOS1",
    "created_at": "2025-05-02T18:00:00Z", "venta": {"id": "v-9", "numero": 31, "estado": "completada"},
    "usuario": {"name": "Ana"}, "mp_order_id": "ORD-1", "mp_payment_id": "123456789"
})";

const char* const kCobroMinimo = R"({"id": "pc-2", "monto": 100, "estado": "esperando", "terminal_id": "T-1"})";

TEST(PointCobroModelTest, ReadsEveryField) {
    const PointCobroModel c = PointCobroModel::fromJson(Json::parse(kCobroCompleto));
    EXPECT_EQ(c.id, "pc-1");
    EXPECT_EQ(c.monto, 250000);
    EXPECT_EQ(c.estado, "aprobado");
    EXPECT_EQ(c.terminalId, "PAX_A910__SMARTPOS1");
    ASSERT_TRUE(c.createdAt);
    // In local time: written without the "Z" of a UTC time.
    EXPECT_EQ(c.createdAt->toString(Qt::ISODate),
              QDateTime(QDate(2025, 5, 2), QTime(18, 0), Qt::UTC).toLocalTime().toString(Qt::ISODate));
    // Equality of QDateTime ignores the zone, so this checks the instant and the text above checks
    // that it is held in local time.
    EXPECT_EQ(*c.createdAt, QDateTime(QDate(2025, 5, 2), QTime(18, 0), Qt::UTC));
    // The nested sale is flattened: its id and number become fields of the charge, and its state
    // survives only as the flag ventaAnulada.
    EXPECT_EQ(c.ventaId, QStringLiteral("v-9"));
    EXPECT_EQ(c.ventaNumero, 31);
    EXPECT_FALSE(c.ventaAnulada);
    EXPECT_EQ(c.usuarioNombre, QStringLiteral("Ana"));
    EXPECT_EQ(c.mpOrderId, QStringLiteral("ORD-1"));
    EXPECT_EQ(c.mpPaymentId, QStringLiteral("123456789"));

    const PointCobroModel minimo = PointCobroModel::fromJson(Json::parse(kCobroMinimo));
    // ventaAnulada is a plain bool and not in this list; the comparison with the null version
    // below covers it.
    EXPECT_FALSE(minimo.createdAt || minimo.ventaId || minimo.ventaNumero || minimo.usuarioNombre || minimo.mpOrderId ||
                 minimo.mpPaymentId);
    Json nulos = Json::parse(kCobroMinimo);
    for (const char* clave : {"created_at", "venta", "usuario", "mp_order_id", "mp_payment_id"}) nulos[clave] = nullptr;
    EXPECT_EQ(PointCobroModel::fromJson(nulos), minimo);
}

// A charge lacks its sale only if the state is exactly "aprobado" and no sale is linked. The
// "Aprobado" row shows that case matters.
TEST(PointCobroModelTest, ChargedWithoutSaleOnlyWhenApprovedAndNoSaleIsLinked) {
    struct Caso {
        const char* estado;
        Json venta;  // null: no "venta" key
        bool sinVenta;
        bool anulada;
    };
    // A sale with nothing but an id is enough to count as linked. The voided flag needs the exact
    // text "anulada", so "Anulada" leaves it false.
    const Caso casos[] = {
        {"aprobado", nullptr, true, false},
        {"aprobado", Json{{"id", "v-1"}, {"numero", 3}, {"estado", "anulada"}}, false,
         true},  // a voided sale is a sale
        {"aprobado", Json{{"id", "v-1"}, {"estado", "Anulada"}}, false, false},
        {"aprobado", Json{{"id", "v-1"}}, false, false},
        {"rechazado", nullptr, false, false},
        {"Aprobado", nullptr, false, false},
    };
    for (const Caso& caso : casos) {
        Json json = con(kCobroMinimo, "estado", caso.estado);
        // A null in the table stands for no key at all, so nothing is added and the minimal charge
        // stays without a sale.
        if (!caso.venta.is_null()) json["venta"] = caso.venta;
        const PointCobroModel c = PointCobroModel::fromJson(json);
        EXPECT_EQ(c.cobradoSinVenta(), caso.sinVenta) << json.dump();
        EXPECT_EQ(c.ventaAnulada, caso.anulada) << json.dump();
    }
}

TEST(PointCobroModelTest, AMissingRequiredKeyOrAWrongTypeFailsTheCharge) {
    for (const char* clave : {"id", "monto", "estado", "terminal_id"}) {
        Json json = Json::parse(kCobroCompleto);
        json.erase(clave);
        EXPECT_THROW(PointCobroModel::fromJson(json), FormatoInvalido) << clave;
    }
    // The amount must be a whole number: 2500.5 is refused, not rounded. The payment id is text
    // even though it consists of digits, so the same digits as a number fail.
    const std::vector<std::pair<const char*, Json>> casos = {
        {"id", 12},
        {"monto", "2500"},
        {"monto", 2500.5},
        {"terminal_id", nullptr},
        {"created_at", "hoy"},
        {"venta", "v-9"},
        {"venta", Json{{"id", 9}}},
        {"venta", Json{{"numero", "31"}}},
        {"usuario", Json{{"name", 1}}},
        {"mp_payment_id", 123456789},
    };
    for (const auto& [clave, valor] : casos)
        EXPECT_THROW(PointCobroModel::fromJson(con(kCobroCompleto, clave, valor)), FormatoInvalido)
            << clave << " = " << valor.dump();
}

// The id is kept as sent, with its space and slash, so code that puts it in a URL has to encode
// it. The mode may be null, but a number there fails the device although the value is not used.
TEST(PointDeviceModelTest, TheIdIsRequiredTextAndTheModeIsOnlyChecked) {
    EXPECT_EQ(PointDeviceModel::fromJson(Json{{"id", "T 1/a"}, {"operating_mode", "PDV"}}).id, "T 1/a");
    EXPECT_EQ(PointDeviceModel::fromJson(Json{{"id", "T-1"}, {"operating_mode", nullptr}}).id, "T-1");
    for (const Json& malo : {Json::object(), Json{{"id", 5}}, Json{{"id", nullptr}},
                             Json{{"id", "T"}, {"operating_mode", 1}}, Json("T-1")})
        EXPECT_THROW(PointDeviceModel::fromJson(malo), FormatoInvalido) << malo.dump();
}

// The status is put in upper case first, so "approved" and "Rejected" are found like "FINISHED"
// and "ERROR". A missing, empty or unknown status means still waiting, never failed.
TEST(PointPaymentEstadoTest, SubstringTestsOnTheUpperCaseStatusInOrder) {
    // The last two rows fix the order: "cancel_approved" has a word from each group and must come
    // out approved. Looking for the failure words first would report a completed payment as
    // failed.
    const std::vector<std::pair<std::optional<QString>, PointPaymentEstado>> casos = {
        {std::nullopt, PointPaymentEstado::esperando},
        {"", PointPaymentEstado::esperando},
        {"OPEN", PointPaymentEstado::esperando},
        {"ON_TERMINAL", PointPaymentEstado::esperando},
        {"FINISHED", PointPaymentEstado::aprobado},
        {"approved", PointPaymentEstado::aprobado},
        {"Processed_Approved", PointPaymentEstado::aprobado},
        {"ERROR", PointPaymentEstado::fallido},
        {"canceled", PointPaymentEstado::fallido},
        {"Rejected", PointPaymentEstado::fallido},
        {"FINISHED_WITH_ERROR", PointPaymentEstado::aprobado},  // the approved words are looked for first
        {"cancel_approved", PointPaymentEstado::aprobado},
    };
    for (const auto& [status, esperado] : casos)
        EXPECT_EQ(pointPaymentEstadoDeStatus(status), esperado) << status.value_or("(none)").toStdString();
}

}  // namespace
