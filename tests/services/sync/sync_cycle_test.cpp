// One synchronisation cycle against the fake backend and a real database file: the push of the schema-1 article
// queue, the incremental pull with its mappings and markers, and when the cycle refuses to run.
#include "services/sync/sync_service.h"

#include "core/json/fecha_iso.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"
#include "core/platform/fakes/fake_timers.h"
#include "services/sync/sync_pull.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing_support::esperar;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::SecureStoreSandbox;

using namespace std::chrono_literals;

namespace {

// Stamps the local rows the tests insert by hand. It lies before the dates in the backend's
// entries, so a local date can't be mistaken for a pulled one when whole rows are compared.
const QDateTime kAntes = QDateTime::fromSecsSinceEpoch(1700000000);
// Carries microseconds and a "+00:00" offset on purpose. Parsing and formatting it again could
// change the text, and the "+" has to be percent-encoded when the marker travels back in a query.
const char* const kServerTime = "2024-05-01T12:00:00.123456+00:00";

// `changes` is JSON text, so the string "null" gives a JSON null and not an absent key. A null
// `serverTime` pointer leaves the key out of the answer.
Json respuesta(const char* changes, const char* serverTime = kServerTime) {
    Json r = Json::object();
    r["changes"] = Json::parse(changes);
    if (serverTime) r["server_time"] = serverTime;
    return r;
}

// Entries as the backend sends them, complete; `mas` merges further keys over them.
Json articulo(const char* id, const char* mas = "{}") {
    // Leaves out the optional keys, such as activo and version, so the mapping's defaults show
    // unless a test adds them. The merge comes last and replaces whole top-level values, so `mas`
    // wins over the prices and the id too.
    Json a = Json::parse(R"({"descripcion": "Alimento 3 kg", "precio_costo": 1000, "precio_venta": 1800})");
    a["id"] = id;
    a.update(Json::parse(mas));
    return a;
}
Json cliente(const char* id) { return Json{{"id", id}, {"nombre", "Ana"}}; }
// `mas` is merged last, so a test can replace a base key: the malformed case swaps created_at for
// text that is no date.
Json caja(const char* id, const char* estado, const char* mas = "{}") {
    Json k = Json{{"id", id},
                  {"monto_inicial", 5000},
                  {"estado", estado},
                  {"device_id", "dev-1"},
                  {"created_at", "2024-05-01T09:00:00Z"}};
    k.update(Json::parse(mas));
    return k;
}
// The amount is negative even for an "ingreso", so a mapping that dropped or derived the sign from
// the type would show up as something other than -700.
Json movimiento(const char* id, const char* tipo = "ingreso") {
    return Json{{"id", id}, {"caja_id", "k1"}, {"tipo", tipo}, {"monto", -700}, {"created_at", "2024-05-01T10:00:00Z"}};
}
// The date has a -03:00 offset, so 11:30 here is 14:30 UTC; reading the local hour as UTC would be
// three hours off. There is no client id, which has to end as an empty column.
Json venta(const char* id) {
    return Json{{"id", id},
                {"numero", 41},
                {"forma_pago", "efectivo"},
                {"tipo_comprobante", "X"},
                {"subtotal", 2000},
                {"descuento", 200},
                {"total", 1800},
                {"created_at", "2024-05-01T11:30:00-03:00"}};
}
Json item(const char* id) {
    return Json{{"id", id},      {"venta_id", "v1"},       {"articulo_id", "a1"},
                {"cantidad", 2}, {"precio_unitario", 900}, {"subtotal", 1800}};
}

// One entry of each list.
Json cambiosCompletos() {
    // The entries refer to one another: the movement belongs to k1, and the item to sale v1 and
    // article a1. Its 2 units at 900 make the subtotal 1800, which is also the sale's total after
    // the 200 discount.
    return Json{{"articulos", Json::array({articulo("a1")})},    {"clientes", Json::array({cliente("c1")})},
                {"cajas", Json::array({caja("k1", "abierta")})}, {"caja_movimientos", Json::array({movimiento("m1")})},
                {"ventas", Json::array({venta("v1")})},          {"venta_items", Json::array({item("i1")})}};
}

// Runs the real service, client and database against a fake backend. A test sets the route answers
// and the local rows, runs one cycle with sincronizar() or fallo(), then looks at the requests the
// backend recorded and at the tables. The members are built anew for each test, so no marker or
// queue passes from one to the next.
class SyncCycle : public ::testing::Test {
protected:
    // Sets defaults with which a cycle succeeds: a token, an accepted push and a pull without
    // changes. A test then overrides just the route it is about, since a later answer for the same
    // route takes the place of the earlier one.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        api->setToken(QStringLiteral("tok-1"));
        backend.on("POST", "/sync/push", FakeResponse::json(200, Json::parse(R"({"ok": true})")));
        responderPull(respuesta("null"));
    }

    void responderPull(const Json& cuerpo) { backend.on("GET", "/sync/pull", FakeResponse::json(200, cuerpo)); }
    void sincronizar() { esperar(servicio.sincronizar()); }
    // The failure's text of a cycle that must fail.
    QString fallo() {
        try {
            sincronizar();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        ADD_FAILURE() << "el ciclo debía fallar";
        return {};
    }

    // No row gives nullopt, which keeps "never pulled" apart from a marker that is stored but
    // empty.
    std::optional<QString> marca() {
        const auto fila = esperar(db->syncMeta().selectSingle({.where = SyncMeta::clave.equals("last_pull_at")}));
        return fila ? std::optional<QString>(fila->valor) : std::nullopt;
    }
    // The table name goes into the SQL text because a name can't be bound as a parameter. Pass
    // fixed table names here, not data.
    qint64 filas(const char* tabla) {
        return fromSqlValue<qint64>(
            esperar(db->customSelect(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(tabla))))
                .first()
                .value(0));
    }
    // Writes the queue row with plain SQL, without touching the article itself. A test that needs
    // the article marked as pending has to insert it separately. `tabla` may name another kind of
    // entity, which the push must leave alone.
    void encolarArticulo(const char* tabla, const char* entidad, const char* payload) {
        esperar(db->customStatement(
            QStringLiteral("INSERT INTO sync_queue_items (tabla, entidad_id, payload) VALUES (?, ?, ?)"),
            {QString::fromLatin1(tabla), QString::fromLatin1(entidad), QString::fromLatin1(payload)},
            {QStringLiteral("sync_queue_items")}));
    }
    QList<FakeRequest> pulls() const { return backend.requestsTo("GET", "/sync/pull"); }
    QList<FakeRequest> pushes() const { return backend.requestsTo("POST", "/sync/push"); }

    // The order of these members matters. The database file lives in `dir`, the client needs the
    // backend's address and the service takes them both. Destruction runs in reverse, so the
    // service and the database go before the folder is removed.
    QTemporaryDir dir;
    FakeBackend backend;
    SecureStoreSandbox sandbox;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.filePath("Documentos")));
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    // The service's session callback reads these two through `this` when it is called, so a test
    // can change them between cycles without building a new service.
    bool conUsuario = true;
    std::optional<QString> negocio = QStringLiteral("t-1");
    // An empty result means no known user. A session with its business id means a known one, and
    // that id is what gets compared with the business the local copy belongs to.
    SyncService servicio{db, api, sandbox.service(), [this]() -> std::optional<SyncService::Sesion> {
                             if (!conUsuario) return std::nullopt;
                             return SyncService::Sesion{negocio};
                         }};
};

// ---- The marker -----------------------------------------------------------------------------------------

TEST_F(SyncCycle, TheFirstPullAsksWithoutSinceAndTheMarkerGoesBackExactlyAsReceived) {
    sincronizar();
    ASSERT_EQ(pulls().size(), 1);
    // Without a stored marker the request has no query at all, not an empty `since`.
    EXPECT_TRUE(pulls().first().query.isEmpty());
    EXPECT_EQ(marca(), QString::fromLatin1(kServerTime));

    // The second answer has another time, so the checks can tell the marker that was sent (the
    // first one) from the marker stored afterwards (the second one).
    responderPull(respuesta("null", "2024-05-01T12:05:00+00:00"));
    sincronizar();

    ASSERT_EQ(pulls().size(), 2);
    // Decoded as the backend does, a "+" sent as it is would arrive as a blank.
    EXPECT_EQ(pulls().last().queryValue("since"), QString::fromLatin1(kServerTime));
    // Looks at the target before decoding: "+00:00" has to travel as "%2B00%3A00". The decoded
    // check above shows what the backend understands, this one how it was sent.
    EXPECT_TRUE(pulls().last().rawTarget.contains("%2B00%3A00"));
    EXPECT_EQ(marca(), "2024-05-01T12:05:00+00:00");
}

TEST_F(SyncCycle, WithoutChangesOnlyTheMarkerIsStored) {
    // Three ways of having nothing to write: `changes` null, `changes` absent, and a null list
    // beside an unknown key, which is ignored even though its value is a list of numbers. Their
    // times differ, so a marker left from the previous round would be noticed.
    for (const char* cuerpo : {R"({"changes": null, "server_time": "s1"})", R"({"server_time": "s2"})",
                               R"({"changes": {"articulos": null, "otra_cosa": [1, 2]}, "server_time": "s3"})"}) {
        SCOPED_TRACE(cuerpo);
        backend.on("GET", "/sync/pull", FakeResponse::json(200, Json::parse(cuerpo)));
        sincronizar();
        EXPECT_EQ(marca(), QString::fromStdString(Json::parse(cuerpo)["server_time"].get<std::string>()));
        for (const char* tabla : {"local_articulos", "local_clientes", "local_cajas", "local_caja_movimientos",
                                  "local_ventas", "local_venta_items"})
            EXPECT_EQ(filas(tabla), 0) << tabla;
    }
}

TEST_F(SyncCycle, AnAnswerWithoutATextServerTimeWritesNothingAndKeepsTheMarker) {
    // Starts from a stored marker, so that keeping it can be told from not having written one.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "anterior")));
    // The first optional is empty and leaves the key out. The others send it as a number, a null
    // and a list. Json(nullptr) is wrapped so that "sent as null" and "not sent" stay separate
    // cases.
    for (const std::optional<Json>& serverTime :
         {std::optional<Json>(), std::optional<Json>(1714564800), std::optional<Json>(Json(nullptr)),
          std::optional<Json>(Json::array())}) {
        SCOPED_TRACE(serverTime ? serverTime->dump() : "ausente");
        // The changes are complete and valid, so empty tables afterwards can be put down to the
        // bad server time and not to the entries.
        Json cuerpo = Json{{"changes", cambiosCompletos()}};
        if (serverTime) cuerpo["server_time"] = *serverTime;
        responderPull(cuerpo);

        EXPECT_FALSE(fallo().isEmpty());

        EXPECT_EQ(marca(), "anterior");
        // The first and the last list stand for the rest: if neither was written, the answer was
        // refused before the writing began.
        EXPECT_EQ(filas("local_articulos"), 0);
        EXPECT_EQ(filas("local_venta_items"), 0);
    }
}

// ---- What the lists write ---------------------------------------------------------------------------------

TEST_F(SyncCycle, EachListIsWrittenByItsMapping) {
    Json cambios = cambiosCompletos();
    // Tries the conversions on one article: 1999.9 loses its fraction, a null activo becomes true,
    // and the promotion has a start but no end, so the end must stay empty and not take the
    // start's value.
    cambios["articulos"] = Json::array({articulo("a1", R"({"codigo_barras": "779123", "precio_promocional": 1999.9,
                                                           "promocion_desde": "2024-05-01T00:00:00Z", "activo": null, "version": 3})")});
    // With a negative limit, truncating and rounding down differ: -150.7 must give -150, while
    // rounding down would give -151. The keys left out here show the defaults for the tax
    // condition, the discount and the version.
    cambios["clientes"] = Json::array({Json{{"id", "c1"}, {"nombre", "Ana"}, {"limite_cuenta_corriente", -150.7}}});
    // Built by hand and not with caja(), because that helper always sends a device_id and this
    // register must come without one, to end with an empty text.
    cambios["cajas"] = Json::array({Json{{"id", "k1"},
                                         {"monto_inicial", 5000},
                                         {"estado", "cerrada"},
                                         {"created_at", "2024-05-01T09:00:00Z"},
                                         {"cerrada_at", "2024-05-01T18:00:00Z"},
                                         {"diferencia", -20}}});
    // Two movements in one list, of which the "venta" one is dropped by the mapping. Having them
    // together shows that the skipped entry neither fails the list nor takes its neighbour with
    // it.
    cambios["caja_movimientos"] = Json::array({movimiento("m1", "retiro"), movimiento("m-venta", "venta")});
    responderPull(respuesta(cambios.dump().c_str()));

    sincronizar();

    const auto articulos = esperar(db->localArticulos().select());
    ASSERT_EQ(articulos.size(), 1);
    EXPECT_EQ(articulos[0].codigoBarras, "779123");
    EXPECT_EQ(articulos[0].precioPromocional, 1999);  // truncated toward zero
    EXPECT_EQ(articulos[0].promocionDesde, parsearFechaIso(u"2024-05-01T00:00:00Z"));
    EXPECT_EQ(articulos[0].promocionHasta, std::nullopt);
    EXPECT_TRUE(articulos[0].activo);
    EXPECT_EQ(articulos[0].version, 3);
    // What comes from the backend is by definition accepted there, so the row must not count as a
    // pending local change, which later pulls would refuse to replace.
    EXPECT_FALSE(articulos[0].pendienteSync);

    const auto clientes = esperar(db->localClientes().select());
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].condicionIva, "consumidor_final");
    EXPECT_EQ(clientes[0].porcentajeDescuento, 0);
    EXPECT_EQ(clientes[0].limiteCuentaCorriente, -150);
    EXPECT_EQ(clientes[0].version, 1);

    const auto cajas = esperar(db->localCajas().select());
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas[0].deviceId, "");
    // The register's created_at is stored as the moment it took place, and cerrada_at as its
    // close; the two differ here, so a swap would show.
    EXPECT_EQ(cajas[0].ocurridaEn, parsearFechaIso(u"2024-05-01T09:00:00Z"));
    EXPECT_EQ(cajas[0].cerradaEn, parsearFechaIso(u"2024-05-01T18:00:00Z"));
    EXPECT_EQ(cajas[0].diferencia, -20);
    EXPECT_EQ(cajas[0].montoFinalDeclarado, std::nullopt);

    const auto movimientos = esperar(db->localCajaMovimientos().select());
    ASSERT_EQ(movimientos.size(), 1);  // the sale's movement is not kept
    EXPECT_EQ(movimientos[0].id, "m1");
    EXPECT_EQ(movimientos[0].nota, "");
    EXPECT_EQ(movimientos[0].monto, -700);  // as received

    const auto ventas = esperar(db->localVentas().select());
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].numero, 41);
    EXPECT_EQ(ventas[0].clienteId, std::nullopt);
    EXPECT_EQ(ventas[0].total, 1800);
    // Compares seconds since the epoch and not the date objects, because the entry came with a
    // -03:00 offset and the expected value is written in UTC. What counts is that both are the
    // same instant.
    EXPECT_EQ(ventas[0].ocurridaEn.toSecsSinceEpoch(), parsearFechaIso(u"2024-05-01T14:30:00Z")->toSecsSinceEpoch());

    const auto items = esperar(db->localVentaItems().select());
    ASSERT_EQ(items.size(), 1);
    // Compares the entire row in column order, so two swapped integer columns would be caught:
    // quantity 2, unit price 900 and subtotal 1800 are all different.
    EXPECT_EQ(items[0], (LocalVentaItem{"i1", "v1", "a1", 2, 900, 1800}));
}

// A row made or changed offline and not accepted yet is never overwritten; the others are replaced whole.
TEST_F(SyncCycle, PendingLocalRowsAreKeptAndTheOthersReplacedWhole) {
    // a1 is pending and a2 is not, and the answer brings both. One list therefore has to keep one
    // row and replace the other, so the decision is made per row and not per list.
    auto a1 = LocalArticulosCompanion::insert("a1", "Local pendiente", 1, 2);
    a1.pendienteSync = true;
    esperar(db->localArticulos().insert(a1));
    auto a2 = LocalArticulosCompanion::insert("a2", "Local viejo", 1, 2);
    // The article mapping gives no stock. If the row were updated in place, this 7 would survive;
    // since it is replaced whole, the column must end empty.
    a2.stockActual = 7;
    esperar(db->localArticulos().insert(a2));
    auto c1 = LocalClientesCompanion::insert("c1", "Cliente offline");
    c1.pendienteSync = true;
    esperar(db->localClientes().insert(c1));
    // The local register is closed while the pulled k1 is open, so an overwrite would reopen a
    // register that was closed offline.
    auto k1 = LocalCajasCompanion::insert("k1", 100, "cerrada", "dev-1", kAntes);
    k1.pendienteSync = true;
    esperar(db->localCajas().insert(k1));
    auto m1 = LocalCajaMovimientosCompanion::insert("m1", "k1", "ingreso", 5, "offline", kAntes);
    m1.pendienteSync = true;
    esperar(db->localCajaMovimientos().insert(m1));
    auto v1 = LocalVentasCompanion::insert("v1", "efectivo", "X", 1, 0, 1, kAntes);
    v1.pendienteSync = true;
    esperar(db->localVentas().insert(v1));
    // Keeps full copies of the four tables and not just counts. An overwrite keeps the number of
    // rows the same, and only comparing the columns reveals it.
    const auto antes =
        std::make_tuple(esperar(db->localClientes().select()), esperar(db->localCajas().select()),
                        esperar(db->localCajaMovimientos().select()), esperar(db->localVentas().select()));

    Json cambios = cambiosCompletos();
    cambios["articulos"] = Json::array({articulo("a1"), articulo("a2")});
    responderPull(respuesta(cambios.dump().c_str()));
    sincronizar();

    // Sorted by id, so that index 0 is a1 and index 1 is a2 whatever the order of writing.
    const auto articulos = esperar(db->localArticulos().select({.orderBy = {LocalArticulos::id.asc()}}));
    ASSERT_EQ(articulos.size(), 2);
    EXPECT_EQ(articulos[0].descripcion, "Local pendiente");
    EXPECT_TRUE(articulos[0].pendienteSync);
    EXPECT_EQ(articulos[1].descripcion, "Alimento 3 kg");
    EXPECT_EQ(articulos[1].stockActual, std::nullopt);
    EXPECT_EQ(std::make_tuple(esperar(db->localClientes().select()), esperar(db->localCajas().select()),
                              esperar(db->localCajaMovimientos().select()), esperar(db->localVentas().select())),
              antes);
    // The item is written although its sale v1 was kept as it was locally: the pending flag of a
    // sale protects that sale's row, not the items of the pull.
    EXPECT_EQ(filas("local_venta_items"), 1);
    // Rows that are skipped don't hold the marker back, so the next pull won't bring these entries
    // again unless the backend sends them anew.
    EXPECT_EQ(marca(), QString::fromLatin1(kServerTime));
}

// The articles' search index follows the pull: what came is found through it, what was replaced is not, and it
// holds nothing more than the table.
TEST_F(SyncCycle, ThePulledArticlesAreFoundThroughTheSearchIndex) {
    // `patron` carries its own % signs. The last argument turns each match into its id, so the
    // checks compare plain lists of ids.
    const auto buscar = [&](const char* patron) {
        return esperar(db->localArticulos().buscar(QString::fromUtf8(patron), std::nullopt,
                                                   [](const LocalArticulo& a) { return a.id; }));
    };
    // Reads the same columns from the index and from the table, with their rowid, so equality
    // means the same rows with the same texts. A leftover entry in the index or a missing one
    // makes the lists differ.
    const auto textos = [&](const char* tabla) {
        QList<QList<SqlValue>> out;
        for (const SqlRow& f : esperar(db->customSelect(
                 QStringLiteral("SELECT rowid, descripcion, codigo_barras, codigo_interno FROM %1 ORDER BY rowid")
                     .arg(QLatin1String(tabla)))))
            out << f.values();
        return out;
    };
    Json cambios = Json::object();
    cambios["articulos"] = Json::array({articulo("a1"), articulo("a2", R"({"descripcion": "Collar antipulgas"})")});
    responderPull(respuesta(cambios.dump().c_str()));
    sincronizar();
    EXPECT_EQ(buscar("%antipulgas%"), QStringList({"a2"}));

    // This pull leaves a1 out, renames a2 and adds a3. The word "antipulgas" moves from a2 to a3,
    // so an index entry that survived the replacement of a2 would still bring it up in the search.
    cambios["articulos"] =
        Json::array({articulo("a2", R"({"descripcion": "Collar de cuero"})"),
                     articulo("a3", R"({"descripcion": "Pipeta antipulgas", "codigo_interno": "PIP-3"})")});
    responderPull(respuesta(cambios.dump().c_str()));
    sincronizar();
    EXPECT_EQ(buscar("%antipulgas%"), QStringList({"a3"}));
    EXPECT_EQ(buscar("%de cuero%"), QStringList({"a2"}));
    // The stored code is "PIP-3" and the pattern is in lower case, so this checks both that the
    // internal code is searched and that letter case doesn't matter.
    EXPECT_EQ(buscar("%pip-3%"), QStringList({"a3"}));
    EXPECT_EQ(textos("local_articulos_busqueda"), textos("local_articulos"));
}

// ---- A malformed entry fails its own list ----------------------------------------------------------------

struct CasoMalformado {
    // The key under `changes`, which also serves as the name of the generated test; `entrada` is
    // appended to that list.
    const char* lista;
    Json entrada;
};

// GoogleTest finds this function by the argument's type, so it has to stay in the type's own
// namespace. It gives failures a readable case instead of a dump of bytes.
void PrintTo(const CasoMalformado& c, std::ostream* os) { *os << c.lista << " " << c.entrada.dump(); }

class EntradaMalformada : public SyncCycle, public ::testing::WithParamInterface<CasoMalformado> {};

TEST_P(EntradaMalformada, FailsTheCycleAtItsListAndLeavesTheEarlierListsWritten) {
    const CasoMalformado& caso = GetParam();
    // The order in which the lists are written; `tablas` runs parallel to it, so a change in one
    // needs the same change in the other. The test depends on this order to know which tables are
    // already filled when the failure comes.
    const char* const orden[] = {"articulos", "clientes", "cajas", "caja_movimientos", "ventas", "venta_items"};
    const char* const tablas[] = {"local_articulos",        "local_clientes", "local_cajas",
                                  "local_caja_movimientos", "local_ventas",   "local_venta_items"};
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "anterior")));
    Json cambios = cambiosCompletos();
    cambios[caso.lista].push_back(caso.entrada);  // after a good entry: that one is not written either
    responderPull(respuesta(cambios.dump().c_str()));

    // The message names the list and the zero-based place of the bad entry. The good entry is at
    // 0, so a bad sale gives "ventas[1]".
    EXPECT_TRUE(fallo().contains(QString::fromLatin1(caso.lista) + "[1]"));

    // Turns false at the failing list and stays so. For "cajas", the articles and clients must
    // hold one row each, and the registers, movements, sales and items none.
    bool antes = true;
    for (int i = 0; i < 6; ++i) {
        if (std::string(orden[i]) == caso.lista) antes = false;
        EXPECT_EQ(filas(tablas[i]), antes ? 1 : 0) << tablas[i];
    }
    // The marker stays although some lists were written, so the next pull asks from the same point
    // and receives again what was not stored.
    EXPECT_EQ(marca(), "anterior");
}

// One broken entry per list: a sale without total, a cost with a fraction, a number in place of a
// client, a date that can't be read, a list in place of a movement, and an item without most of
// its keys. Tests are named after the list and GoogleTest wants unique names, so a second case for
// a list needs another naming.
INSTANTIATE_TEST_SUITE_P(
    Pull, EntradaMalformada,
    ::testing::Values(CasoMalformado{"ventas",
                                     Json::parse(R"({"id": "v2", "forma_pago": "efectivo", "tipo_comprobante": "X",
                                                               "subtotal": 1, "descuento": 0, "created_at": "2024-05-01T11:00:00Z"})")},
                      CasoMalformado{"articulos", articulo("a2", R"({"precio_costo": 10.5})")},
                      CasoMalformado{"clientes", Json(7)},
                      CasoMalformado{"cajas", caja("k2", "abierta", R"({"created_at": "ayer"})")},
                      CasoMalformado{"caja_movimientos", Json::array({movimiento("m2")})},
                      CasoMalformado{"venta_items", Json{{"id", "i2"}, {"venta_id", "v1"}}}),
    [](const auto& info) { return std::string(info.param.lista); });

TEST_F(SyncCycle, AnAnswerThatIsNotAJsonObjectOrNestsTooDeepWritesNothing) {
    std::string profundo = R"({"changes": {"articulos": [{"id": "a1", "x": )";
    // Nests 200 lists inside an unknown key of an article. The text is valid JSON and the mapping
    // has no use for "x", so what is refused here is the depth itself.
    for (int i = 0; i < 200; ++i) profundo += "[";
    for (int i = 0; i < 200; ++i) profundo += "]";
    profundo += R"(}]}, "server_time": "s"})";
    for (const std::string& cuerpo :
         {profundo, std::string("[1, 2]"), std::string(R"({"changes": [], "server_time": "s"})"),
          std::string("{\"server_time\": ")}) {
        SCOPED_TRACE(cuerpo.substr(0, 60));
        // Sent as raw bytes because the last body is cut off and can't be built as a Json value.
        backend.on("GET", "/sync/pull",
                   FakeResponse::bytes(200, QByteArray::fromStdString(cuerpo), "application/json"));
        EXPECT_THROW(sincronizar(), FormatoInvalido);
        EXPECT_EQ(filas("local_articulos"), 0);
        EXPECT_EQ(marca(), std::nullopt);
    }
}

// Each list is written as soon as it is read, yet a key repeated in the answer still counts as the parser reads it: the
// later one, so nothing of an earlier list of the same name may be written before the whole answer is read.
TEST_F(SyncCycle, ARepeatedKeyOfTheAnswerCountsAsItsLaterOne) {
    const std::string a1 = articulo("a1").dump();
    const std::string a2 = articulo("a2").dump();
    const std::string c1 = cliente("c1").dump();
    // `clientes` is the number of client rows expected, and `falla` says whether the cycle must
    // fail; if it does, the old marker has to remain.
    struct Caso {
        std::string cambios;
        QStringList articulos;
        qint64 clientes;
        bool falla;
    };
    // A later list replaces the earlier one, so a2 remains and a1 is not stored. A later `changes`
    // replaces the earlier object whole, articles included. A later null leaves the earlier list
    // standing, so a1 stays. A later 5 is no list, so the articles fail, and the clients that
    // follow in the writing order are not written either.
    const Caso casos[] = {
        {R"("changes": {"articulos": [)" + a1 + R"(], "clientes": [)" + c1 + R"(], "articulos": [)" + a2 + "]}",
         {"a2"},
         1,
         false},
        {R"("changes": {"articulos": [)" + a1 + R"(]}, "changes": {"clientes": [)" + c1 + "]}", {}, 1, false},
        {R"("changes": {"articulos": [)" + a1 + R"(], "articulos": null})", {"a1"}, 0, false},
        {R"("changes": {"articulos": [)" + a1 + R"(], "clientes": [)" + c1 + R"(], "articulos": 5})", {}, 0, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cambios.substr(0, 80));
        // The cases share one database, so rows from the previous case would spoil the id lists.
        // The marker is put back with insertOrUpdate because its row already exists from the
        // second round on.
        esperar(db->localArticulos().deleteWhere(SqlFilter::all()));
        esperar(db->localClientes().deleteWhere(SqlFilter::all()));
        esperar(db->syncMeta().insertOrUpdate(SyncMetaCompanion::insert("last_pull_at", "anterior")));
        // The body is joined as text, since a Json object holds a key once and couldn't express
        // the repetition.
        backend.on("GET", "/sync/pull",
                   FakeResponse::bytes(200, QByteArray::fromStdString("{" + caso.cambios + R"(, "server_time": "s"})"),
                                       "application/json"));

        if (caso.falla)
            EXPECT_FALSE(fallo().isEmpty());
        else
            sincronizar();

        QStringList ids;
        for (const LocalArticulo& a : esperar(db->localArticulos().select())) ids << a.id;
        EXPECT_EQ(ids, caso.articulos);
        EXPECT_EQ(filas("local_clientes"), caso.clientes);
        EXPECT_EQ(marca(), caso.falla ? "anterior" : "s");
    }
}

// ---- The push of the schema-1 article queue ----------------------------------------------------------------

TEST_F(SyncCycle, ThePushSendsTheArticleChangesWithTheDeviceIdThenClearsThem) {
    // The pending flag and the queue row are separate records of the same change; the push has to
    // clear both, and so both are set up here.
    for (const char* id : {"a1", "a2"}) {
        auto a = LocalArticulosCompanion::insert(id, "Cambiado", 1, 2);
        a.pendienteSync = true;
        esperar(db->localArticulos().insert(a));
    }
    encolarArticulo("articulos", "a1", R"({"id": "a1", "precio_venta": 2500})");
    // A client's change sits between the two articles, so the push must pick rows by table and not
    // simply take the front of the queue.
    encolarArticulo("clientes", "c1", R"({"id": "c1"})");
    encolarArticulo("articulos", "a2", R"({"id": "a2", "activo": false})");

    sincronizar();

    ASSERT_EQ(pushes().size(), 1);
    // Asked after the cycle, so it returns the id the push created and stored. A push that made up
    // an id of its own would not match it.
    const QString deviceId = esperar(sandbox.service().getOrCreateDeviceId());
    // The payloads go out as they were queued, with just the changed keys and in queue order; they
    // are not rebuilt from the article's row.
    EXPECT_EQ(pushes().first().json(),
              (Json{{"device_id", deviceId},
                    {"changes", Json{{"articulos", Json::parse(R"([{"id": "a1", "precio_venta": 2500},
                                                                                              {"id": "a2", "activo": false}])")}}}}));
    const auto quedan = esperar(db->syncQueueItems().select());
    ASSERT_EQ(quedan.size(), 1);
    EXPECT_EQ(quedan.first().tabla, "clientes");
    EXPECT_EQ(esperar(db->localArticulos().count(LocalArticulos::pendienteSync.equals(true))), 0);
    EXPECT_EQ(pulls().size(), 1);  // the pull follows
}

TEST_F(SyncCycle, WithoutArticleChangesNothingIsPushedAndNoDeviceIdIsAsked) {
    encolarArticulo("clientes", "c1", R"({"id": "c1"})");
    sincronizar();
    EXPECT_TRUE(pushes().isEmpty());
    // Checks two traces of a device id, the lookup of the machine's id and the stored value,
    // because creating one for a push that isn't made would leave a lasting entry.
    EXPECT_EQ(sandbox.machineId->calls, 0);
    EXPECT_EQ(esperar(sandbox.store->read(SecureStorageService::kDeviceId)), std::nullopt);
    EXPECT_EQ(pulls().size(), 1);
}

TEST_F(SyncCycle, AFailedPushKeepsTheQueueAndSkipsThePull) {
    // A refusal with a status and a broken connection are different failures for the client, but
    // must have the same effect on the queue.
    for (const FakeResponse& respuestaPush : {FakeResponse::empty(500), FakeResponse::drop()}) {
        backend.clearRequests();
        encolarArticulo("articulos", "a1", R"({"id": "a1"})");
        backend.on("POST", "/sync/push", respuestaPush);

        EXPECT_THROW(sincronizar(), ApiError);

        EXPECT_EQ(pushes().size(), 1);
        EXPECT_TRUE(pulls().isEmpty());
        // The second round adds another row to the one the first left behind, so there may be two.
        // The check asks for at least one and not for an exact count.
        EXPECT_GE(esperar(db->syncQueueItems().count()), 1);
    }
}

// ---- When the cycle refuses ------------------------------------------------------------------------------

TEST_F(SyncCycle, WhileAnotherBusinessHasPendingOperationsNothingChangesAndTheCycleSaysWhy) {
    // The local copy belongs to t-0 while the session is for t-1, and one operation of t-0 still
    // waits. Going on would send that operation under the wrong business or lose it with the copy.
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert(kClaveNegocioLocal, "t-0")));
    esperar(db->syncMeta().insert(SyncMetaCompanion::insert("last_pull_at", "de t-0")));
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v0", R"({"id": "v0"})", kAntes)));
    esperar(db->localArticulos().insert(LocalArticulosCompanion::insert("a0", "De t-0", 1, 2)));
    encolarArticulo("articulos", "a0", R"({"id": "a0"})");
    responderPull(respuesta(cambiosCompletos().dump().c_str()));

    EXPECT_EQ(fallo(), kMensajeOtroNegocioPendiente);

    // Not even a request that changes nothing goes out: the check of the business comes before the
    // replay, the push and the pull.
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(marca(), "de t-0");
    EXPECT_EQ(filas("local_articulos"), 1);
    EXPECT_EQ(filas("sync_queue_items"), 1);
    EXPECT_EQ(filas("operaciones_pendientes"), 1);
}

TEST_F(SyncCycle, WithoutAKnownUserOrATokenNothingIsSentAndTheCycleSaysWhy) {
    encolarArticulo("articulos", "a1", R"({"id": "a1"})");
    // Tries each missing half alone: first no user while the token is set, then a known user
    // without token. Both must give the same message.
    conUsuario = false;
    EXPECT_EQ(fallo(), SyncService::kMensajeSinSesion);
    conUsuario = true;
    api->setToken(std::nullopt);
    EXPECT_EQ(fallo(), SyncService::kMensajeSinSesion);
    EXPECT_TRUE(backend.requests().isEmpty());
}

// A send that gets no answer stops the replay and the cycle goes on with its push and its pull; it still fails,
// saying that the server did not answer and how many operations wait: a queue left waiting is no success.
TEST_F(SyncCycle, AReplayWithoutAnswerStillPushesAndPullsThenFailsSayingHowManyWait) {
    struct Caso {
        const char* nombre;
        QStringList ventas;
        FakeResponse respuesta;
        const char* texto;
    };
    // The second case sends a 201 status and then cuts the connection. Headers alone don't count
    // as an answer, so both operations still wait. The two cases also cover the singular and the
    // plural of the message.
    const std::vector<Caso> casos = {
        {"cortada", {"v0"}, FakeResponse::drop(), "El servidor no respondió: queda 1 operación sin enviar."},
        {"cortada tras los encabezados",
         {"v0", "v1"},
         FakeResponse::headersThenDrop(201),
         "El servidor no respondió: quedan 2 operaciones sin enviar."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        esperar(db->operacionesPendientes().deleteWhere(SqlFilter::all()));
        backend.clearRequests();
        for (const QString& id : c.ventas)
            esperar(db->operacionesPendientes().insert(OperacionesPendientesCompanion::insert(
                "crear_venta", id, QStringLiteral(R"({"id": "%1"})").arg(id), kAntes)));
        backend.on("POST", "/ventas", c.respuesta);
        encolarArticulo("articulos", "a1", R"({"id": "a1"})");
        responderPull(respuesta(Json{{"clientes", Json::array({cliente("c1")})}}.dump().c_str()));

        EXPECT_EQ(fallo(), QString::fromUtf8(c.texto));

        // One request even when two operations wait: the replay stops at the first one without an
        // answer, which keeps the later ones behind it in order.
        EXPECT_EQ(backend.requestsTo("POST", "/ventas").size(), 1);
        EXPECT_EQ(pushes().size(), 1);
        EXPECT_EQ(pulls().size(), 1);
        EXPECT_EQ(filas("local_clientes"), 1);
        EXPECT_EQ(marca(), QString::fromLatin1(kServerTime));
        // The operations must be not merely present but still in the state that makes the next
        // replay pick them up.
        EXPECT_EQ(esperar(db->operacionesPendientes().count(OperacionesPendientes::estado.equals("pendiente"))),
                  c.ventas.size());
    }
    // Once the backend answers, the cycle is a success again.
    backend.on("POST", "/ventas", FakeResponse::empty(201));
    // Sends what the last case left, v0 and v1, with no new setup, so the stopped replay left
    // nothing behind that blocks the queue.
    sincronizar();
    EXPECT_EQ(filas("operaciones_pendientes"), 0);
}

// A replayed write and the push wait for their answer as long as any write does; only the pull's answer, a
// download, has the long deadline. Timed on the client's timer source.
TEST_F(SyncCycle, AReplayedWriteAndThePushEndByTheShortDeadlineAndThePullByTheLongOne) {
    FakeTimerSource timers;
    // The 45 s are what ends the two writes below and the 600 s what ends the pull. The client
    // keeps a pointer to `timers`, so the timer source has to be declared first and outlive it.
    ApiClientOptions opciones{8s, 1h, 45s, 600s};
    opciones.timers = &timers;
    auto lento = std::make_shared<ApiClient>(backend.baseUrl(), opciones);
    lento->setToken(QStringLiteral("tok-1"));
    SyncService conPlazos{db, lento, sandbox.service(),
                          [this]() -> std::optional<SyncService::Sesion> { return SyncService::Sesion{negocio}; }};
    backend.on("POST", "/ventas", FakeResponse::hang());
    backend.on("POST", "/sync/push", FakeResponse::hang());
    backend.on("GET", "/sync/pull", FakeResponse::hang());
    const auto pedidos = [&](const char* metodo, const char* ruta) { return backend.requestsTo(metodo, ruta).size(); };
    // Advances the clock to `vence`, a moment short of it first: the request is still waiting then.
    const auto vencer = [&](std::chrono::milliseconds vence, const std::function<bool()>& terminado) {
        testing_support::procesarEventos();
        timers.avanzar(vence - 1ms);
        testing_support::procesarEventos();
        EXPECT_FALSE(terminado());
        timers.avanzar(1ms);
    };

    // Declared before `fin`, so they are destroyed after it. Its destructor can then let the
    // hanging requests run out while the tasks and the timers still exist.
    std::optional<QCoro::Task<void>> ciclo, segundo;
    // Whatever a failed expectation leaves waiting ends with the test, past every limit.
    struct Fin {
        FakeTimerSource& timers;
        ~Fin() {
            // Several rounds are needed, because ending one request may start the next with a
            // deadline of its own; events are processed in between so it can begin. One hour
            // exceeds both the 45 s and the 600 s.
            for (int i = 0; i < 4; ++i) {
                timers.avanzar(1h);
                testing_support::procesarEventos(50);
            }
        }
    } fin{timers};

    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v0", R"({"id": "v0"})", kAntes)));
    encolarArticulo("articulos", "a1", R"({"id": "a1"})");
    ciclo.emplace(conPlazos.sincronizar());
    ASSERT_TRUE(testing_support::esperarHasta([&] { return pedidos("POST", "/ventas") == 1; }));
    // The push serves as the sign that the replay ended: none may be seen at 44.999 s, and one
    // must follow at 45 s.
    vencer(45s, [&] { return pedidos("POST", "/sync/push") > 0; });
    // Without an answer the replay stops quietly and the push follows.
    ASSERT_TRUE(testing_support::esperarHasta([&] { return pedidos("POST", "/sync/push") == 1; }));
    vencer(45s, [&] { return ciclo->isReady(); });
    ASSERT_TRUE(testing_support::esperarHasta([&] { return ciclo->isReady(); }));
    // Waiting on the finished task rethrows its error. The reason is checked so that a dropped
    // connection couldn't pass for a deadline.
    try {
        esperar(std::move(*ciclo));
        ADD_FAILURE() << "el ciclo debía fallar";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.reason(), ApiError::Reason::DeadlinePassed);
    }
    EXPECT_EQ(pedidos("GET", "/sync/pull"), 0);

    // The sale and the article change are still queued from the first cycle. With both routes
    // answering now, the second cycle gets past them and hangs at the pull.
    backend.on("POST", "/ventas", FakeResponse::json(201, Json::object()));
    backend.on("POST", "/sync/push", FakeResponse::json(200, Json::object()));
    segundo.emplace(conPlazos.sincronizar());
    ASSERT_TRUE(testing_support::esperarHasta([&] { return pedidos("GET", "/sync/pull") == 1; }));
    vencer(600s, [&] { return segundo->isReady(); });
    ASSERT_TRUE(testing_support::esperarHasta([&] { return segundo->isReady(); }));
    try {
        esperar(std::move(*segundo));
        ADD_FAILURE() << "el ciclo debía fallar";
    } catch (const ApiError& e) {
        EXPECT_EQ(e.reason(), ApiError::Reason::DeadlinePassed);
    }
}

// The operation that an answer keeps at the head of the queue is named, with the answer, as the cycle's failure; the
// push and the pull still run, so the rest of the copy keeps up with the backend meanwhile.
struct CasoDetenida {
    // The operation's type, which is also the name of the generated test; `ruta` is where that
    // type is sent.
    const char* tipo;
    const char* ruta;
    int status;
    const char* texto;
};

void PrintTo(const CasoDetenida& c, std::ostream* os) { *os << c.tipo << " " << c.status; }

class ReplayDetenido : public SyncCycle, public ::testing::WithParamInterface<CasoDetenida> {};

// Unlike a send without answer, here the server did respond, so the message gives the operation
// and the status instead of a count. The rest of the cycle is expected to run just the same.
TEST_P(ReplayDetenido, StillPushesAndPullsThenFailsNamingTheOperationAndTheAnswer) {
    const CasoDetenida& caso = GetParam();
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert(caso.tipo, "e1", R"({"id": "e1"})", kAntes)));
    backend.on("POST", caso.ruta, FakeResponse::empty(caso.status));
    encolarArticulo("articulos", "a1", R"({"id": "a1"})");
    responderPull(respuesta(Json{{"clientes", Json::array({cliente("c1")})}}.dump().c_str()));

    EXPECT_EQ(fallo(), QString::fromUtf8(caso.texto));

    EXPECT_EQ(pushes().size(), 1);
    // An empty queue shows that the push was accepted, so a stopped replay holds back its own
    // operations and not the article changes.
    EXPECT_EQ(filas("sync_queue_items"), 0);
    EXPECT_EQ(filas("local_clientes"), 1);
    EXPECT_EQ(marca(), QString::fromLatin1(kServerTime));
    const auto cola = esperar(db->operacionesPendientes().select());
    ASSERT_EQ(cola.size(), 1);
    EXPECT_EQ(cola[0].estado, "pendiente");
}

// Pairs each type with a different status, among them a redirect (302) and an expired session
// (401): none of these means the operation was rejected for good, so it has to remain pending. One
// case per type keeps the test names unique.
INSTANTIATE_TEST_SUITE_P(
    Ciclo, ReplayDetenido,
    ::testing::Values(
        CasoDetenida{"crear_venta", "/ventas", 500, "No se pudo enviar una venta: el servidor respondió 500"},
        CasoDetenida{"crear_cliente", "/clientes", 401, "No se pudo enviar un cliente: el servidor respondió 401"},
        CasoDetenida{"abrir_caja", "/caja/abrir", 503,
                     "No se pudo enviar la apertura de caja: el servidor respondió 503"},
        CasoDetenida{"registrar_movimiento", "/caja/movimiento", 429,
                     "No se pudo enviar un movimiento de caja: el servidor respondió 429"},
        CasoDetenida{"cerrar_caja", "/caja/cerrar", 302,
                     "No se pudo enviar el cierre de caja: el servidor respondió 302"}),
    [](const auto& info) { return std::string(info.param.tipo); });

// When the push or the pull fails as well, the held-back operation is still what the cycle says.
TEST_F(SyncCycle, AReplayStoppedByAnAnswerIsTheCyclesFailureEvenWhenThePullFailsToo) {
    esperar(db->operacionesPendientes().insert(
        OperacionesPendientesCompanion::insert("crear_venta", "v0", R"({"id": "v0"})", kAntes)));
    backend.on("POST", "/ventas", FakeResponse::empty(500));
    backend.on("GET", "/sync/pull", FakeResponse::empty(500));

    // The pull fails with the same status, so the number alone wouldn't tell the two apart; it is
    // the mention of the sale that shows which failure was reported.
    EXPECT_EQ(fallo(), "No se pudo enviar una venta: el servidor respondió 500");
    EXPECT_EQ(pulls().size(), 1);
}

// ---- The cash registers -----------------------------------------------------------------------------------

// A register left open in the local copy (closed on the backend since) and one opened offline: after the cycle only
// one register is open, also when the offline close and open land while the pull's request is on its way (the
// pending ids are read in the same job that writes the list).
TEST_F(SyncCycle, APullOfTheRegistersAfterAnOfflineOpenLeavesOneOpen) {
    for (const bool duranteElPedido : {false, true}) {
        SCOPED_TRACE(duranteElPedido ? "durante el pedido" : "antes del ciclo");
        esperar(db->localCajas().deleteWhere(SqlFilter::all()));
        esperar(db->localCajas().insert(LocalCajasCompanion::insert("k-vieja", 1000, "abierta", "dev-1", kAntes)));
        // Does what the person does without connection: closes the old register and opens a new
        // one, both marked as pending. The lambda is a named variable because its coroutine uses
        // the captured `this` and the lambda must outlive it.
        const auto trabajoOffline = [this]() -> QCoro::Task<void> {
            LocalCajasCompanion cierre;
            cierre.estado = QStringLiteral("cerrada");
            cierre.pendienteSync = true;
            co_await db->localCajas().update(cierre, LocalCajas::id.equals("k-vieja"));
            auto nueva = LocalCajasCompanion::insert("k-nueva", 3000, "abierta", "dev-1", kAntes);
            nueva.pendienteSync = true;
            co_await db->localCajas().insert(nueva);
        };
        // The backend has not heard of the close yet: it still sends the old register open.
        const Json cuerpo = respuesta(Json{{"cajas", Json::array({caja("k-vieja", "abierta")})}}.dump().c_str());
        if (duranteElPedido) {
            // The offline work runs inside the handler, after the request has left and before its
            // answer. Pending ids collected before asking would not include k-vieja, and the pull
            // would open it again. The references it captures stay valid because the cycle ends
            // within this same round.
            backend.on("GET", "/sync/pull", [&](const FakeRequest&) {
                esperar(trabajoOffline());
                return FakeResponse::json(200, cuerpo);
            });
        } else {
            esperar(trabajoOffline());
            responderPull(cuerpo);
        }

        sincronizar();

        const auto abiertas = esperar(db->localCajas().select({.where = LocalCajas::estado.equals("abierta")}));
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas.first().id, "k-nueva");
    }
}

// A closing made offline while a long pull trickles in is sent at once, not after the pull; and the pull, whose answer
// the backend gave before the closing reached it (the register open), leaves the register closed.
class CierreDuranteElPull : public SyncCycle {
protected:
    // The cycle starts; while its pull trickles in, the person closes the register k1, whose online send got no
    // answer: the register is closed locally and the closing queued. `alCerrar` answers the closing's send.
    QCoro::Task<void> cerrarDuranteElPull(std::function<FakeResponse()> alCerrar) {
        esperar(db->localCajas().insert(LocalCajasCompanion::insert("k1", 5000, "abierta", "dev-1", kAntes)));
        // The backend's register as it was when the pull was asked: open.
        const Json cuerpo = respuesta(Json{{"cajas", Json::array({caja("k1", "abierta")})}}.dump().c_str());
        // Sends the body little by little, 5 ms apart, which leaves time for the closing to be
        // made and sent before the pull is complete.
        backend.on("GET", "/sync/pull", FakeResponse::trickle(200, QByteArray::fromStdString(cuerpo.dump()), 5ms));
        // Captures `alCerrar` by value, because the backend calls this handler after the function
        // has returned and its parameter is gone.
        backend.on("POST", "/caja/cerrar", [this, alCerrar](const FakeRequest&) {
            duranteElPull = backend.tricklesInProgress() == 1;
            return alCerrar();
        });
        // The task starts running when called, without being awaited; that is how the pull can be
        // seen arriving before anybody waits for the cycle.
        auto ciclo = servicio.sincronizar();
        EXPECT_TRUE(testing_support::esperarHasta([&] { return pulls().size() == 1; }));
        // One batch writes both the closed register and its queued operation, so the cycle can't
        // find one without the other.
        esperar(db->batch([&](SqlBatch& lote) {
            LocalCajasCompanion cierre;
            cierre.estado = QStringLiteral("cerrada");
            cierre.montoFinalDeclarado = 7000;
            cierre.pendienteSync = true;
            lote.update(db->localCajas(), cierre, LocalCajas::id.equals("k1"));
            encolarOperacion(lote, *db, TipoOperacionOffline::cerrarCaja, "k1",
                             Json{{"id", "op-1"}, {"monto_final_declarado", 7000}, {"device_id", "dev-1"}}, kAntes);
        }));
        return ciclo;
    }
    std::optional<LocalCaja> k1() {
        return esperar(db->localCajas().selectSingle({.where = LocalCajas::id.equals("k1")}));
    }

    // Stays empty if the closing was never sent, so comparing with `true` rules out both that and
    // a closing sent after the pull had ended.
    std::optional<bool> duranteElPull;  // whether the closing came while the pull still came in
};

TEST_F(CierreDuranteElPull, IsSentAtOnceAndThePullLeavesTheRegisterClosed) {
    esperar(cerrarDuranteElPull([] { return FakeResponse::json(200, Json::object()); }));

    EXPECT_EQ(duranteElPull, std::optional<bool>(true));
    // Exactly one send: neither the running cycle nor its end may repeat a closing that was
    // already accepted.
    EXPECT_EQ(backend.requestsTo("POST", "/caja/cerrar").size(), 1);
    EXPECT_EQ(pulls().size(), 1);
    EXPECT_EQ(filas("operaciones_pendientes"), 0);
    const auto caja = k1();
    ASSERT_TRUE(caja.has_value());
    EXPECT_EQ(caja->estado, "cerrada");
    EXPECT_EQ(caja->montoFinalDeclarado, 7000);
    // The closing was accepted and so the row is no longer pending. The pending flag alone
    // therefore doesn't explain why the old "abierta" of the pull fails to reopen it; the cycle
    // must also cover operations sent while the pull was coming in.
    EXPECT_FALSE(caja->pendienteSync);
    EXPECT_EQ(marca(), QString::fromLatin1(kServerTime));
}

// Its send without an answer is the cycle's: it waits, and the cycle says so.
TEST_F(CierreDuranteElPull, WithoutAnAnswerWaitsAndTheCycleSaysSo) {
    auto ciclo = cerrarDuranteElPull([] { return FakeResponse::drop(); });
    try {
        esperar(std::move(ciclo));
        ADD_FAILURE() << "el ciclo debía fallar";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("El servidor no respondió: queda 1 operación sin enviar."));
    }
    EXPECT_EQ(duranteElPull, std::optional<bool>(true));
    EXPECT_EQ(filas("operaciones_pendientes"), 1);
    const auto caja = k1();
    ASSERT_TRUE(caja.has_value());
    EXPECT_EQ(caja->estado, "cerrada");
    // Without an answer the closing may or may not have reached the backend, so the row keeps its
    // flag and stays protected from the pulled open register.
    EXPECT_TRUE(caja->pendienteSync);
}

// ---- Reading the answer ----------------------------------------------------------------------------------

TEST(RespuestaDelPull, TheArticleMappingGivesEveryColumnButStockAndPendingFlag) {
    const auto c =
        companionArticuloFromServerJson(articulo("a1", R"({"imagen_url": null, "precio_promocional": -3.7})"));
    EXPECT_EQ(c.id, Value<QString>("a1"));
    // A null from the backend is a present value that empties the column, unlike the stock and the
    // pending flag below, which are absent because the mapping doesn't speak about them.
    EXPECT_TRUE(c.imagenUrl.isNull());
    // Truncated toward zero: -3.7 gives -3, where rounding down would give -4.
    EXPECT_EQ(c.precioPromocional, Value<qint64>(-3));
    EXPECT_EQ(c.activo, Value<bool>(true));
    EXPECT_EQ(c.version, Value<qint64>(1));
    EXPECT_FALSE(c.stockActual.present());
    EXPECT_FALSE(c.pendienteSync.present());
}

// The shape is read apart, so that nothing is written from an answer that fails as a whole: it fails, and passes,
// exactly where the whole reading does.
TEST(RespuestaDelPull, TheShapeAloneFailsExactlyWhereTheWholeReadingDoes) {
    const std::string a1 = articulo("a1").dump();
    std::string profundo = R"({"changes": {"articulos": [{"id": "a1", "x": )";
    // 70 levels, far fewer than the 200 of the cycle's test, to compare both readers nearer to
    // where the depth starts to matter.
    for (int i = 0; i < 70; ++i) profundo += "[";
    for (int i = 0; i < 70; ++i) profundo += "]";
    profundo += R"(}]}, "server_time": "s"})";
    // Mixes sound answers with repeated keys in both orders, a wrong type that a later key
    // corrects, text after the end, a stray comma, a bad escape, broken entries inside a list, and
    // an empty body. These are the places where a reader that skips the entries could judge
    // differently from one that builds them.
    const std::string cuerpos[] = {
        R"({"changes": {"articulos": [)" + a1 + R"(]}, "server_time": "2024-05-01T12:00:00Z"})",
        R"({"server_time": "s", "changes": null, "otra": {"articulos": [1]}})",
        R"({"changes": {"articulos": [)" + a1 + "]}}",
        R"({"changes": {}, "server_time": 5})",
        R"({"changes": {}, "server_time": "s", "server_time": null})",
        R"({"changes": {}, "server_time": null, "server_time": "t"})",
        R"({"changes": [], "server_time": "s"})",
        R"({"changes": 3, "changes": {}, "server_time": "s"})",
        R"([{"changes": {}, "server_time": "s"}])",
        R"({"changes": {"articulos": [)" + a1 + R"(]}, "server_time": "s"} x)",
        R"({"changes": {"articulos": [)" + a1 + R"(, ]}, "server_time": "s"})",
        R"({"changes": {"articulos": [{"id": "a\u00zz"}]}, "server_time": "s"})",
        profundo,
        R"({"changes": {"articulos": [7, )" + a1 + R"(], "clientes": {}}, "server_time": "s"})",
        "",
    };
    for (const std::string& texto : cuerpos) {
        SCOPED_TRACE(texto.substr(0, 90));
        const QByteArray cuerpo = QByteArray::fromStdString(texto);
        std::optional<std::string> falloEntero;
        std::optional<std::string> falloForma;
        QString serverTime;
        FormaDelPull forma;
        try {
            serverTime = leerRespuestaDelPull(cuerpo).serverTime;
        } catch (const FormatoInvalido& e) {
            falloEntero = e.what();
        }
        try {
            forma = leerFormaDelPull(cuerpo);
        } catch (const FormatoInvalido& e) {
            falloForma = e.what();
        }
        // Compares the optional messages: either both readers pass, or both fail with the same
        // text. A difference in wording counts as a failure too.
        EXPECT_EQ(falloForma, falloEntero);
        if (!falloEntero) EXPECT_EQ(forma.serverTime, serverTime);
    }
}

// An answer of many entries per list, each named by the index of its list and its place.
QByteArray respuestaNumerada(const std::vector<int>& cuantas, bool articulosDosVeces) {
    // Runs parallel to `nombres`: position i builds the entries for the list named at position i.
    const std::function<Json(const std::string&)> entrada[] = {
        [](const std::string& id) { return articulo(id.c_str()); },
        [](const std::string& id) { return cliente(id.c_str()); },
        [](const std::string& id) { return caja(id.c_str(), "cerrada"); },
        [](const std::string& id) { return movimiento(id.c_str()); },
        [](const std::string& id) { return venta(id.c_str()); },
        [](const std::string& id) { return item(id.c_str()); },
    };
    const char* const nombres[] = {"articulos", "clientes", "cajas", "caja_movimientos", "ventas", "venta_items"};
    std::string texto = R"({"changes": {)";
    const auto lista = [&](std::size_t i, const std::string& prefijo) {
        // Written as text so that the same list can appear twice. The ids tell where an entry
        // belongs: "4-12" is the thirteenth sale, and "otra-0-12" the thirteenth article of the
        // repeated list.
        texto += '"' + std::string(nombres[i]) + R"(": [)";
        for (int n = 0; n < cuantas[i]; ++n) {
            if (n) texto += ',';
            texto += entrada[i](prefijo + std::to_string(i) + "-" + std::to_string(n)).dump();
        }
        texto += ']';
    };
    for (std::size_t i = 0; i < cuantas.size(); ++i) {
        if (i) texto += ',';
        lista(i, "");
    }
    // The repetition comes after the other lists, so the first articles are complete early but
    // can't be final until nearly the end of the text.
    if (articulosDosVeces) {
        texto += ',';
        lista(0, "otra-");
    }
    texto += R"(}, "server_time": "s"})";
    return QByteArray::fromStdString(texto);
}

// Read on the pool while the lists are written: each list is handed over whole and in its order, and a list whose key
// comes again only once the whole answer is read, with what the later one says.
TEST(RespuestaDelPull, TheReadingHandsEachListOverWholeOnceItIsFinal) {
    // Each list has a different length, so handing over the wrong list or a part of one shows in
    // the ids.
    const std::vector<int> cuantas = {3000, 400, 50, 700, 900, 2500};
    for (const bool repetida : {false, true}) {
        SCOPED_TRACE(repetida ? "articulos dos veces" : "cada lista una vez");
        const LecturaDelPull lectura(respuestaNumerada(cuantas, repetida));
        // Waits for the shape, which must be known first: it says whether the lists are unique,
        // and lista() needs it to decide when a list is final.
        const FormaDelPull forma = lectura.forma().result();
        EXPECT_EQ(forma.serverTime, "s");
        EXPECT_EQ(forma.listasUnicas, !repetida);

        const std::shared_ptr<RespuestaDelPull> leida = lectura.respuesta();
        for (std::size_t i = 0; i < cuantas.size(); ++i) {
            // The lists are filled on another thread, so this wait has to come before `listas[i]`
            // is read; without it the rows could still be changing.
            lectura.lista(i, forma).waitForFinished();
            const ListaDelPull& lista = leida->listas[i];
            ASSERT_FALSE(lista.fallo.has_value()) << lista.fallo->what();
            QStringList ids;
            for (const auto& fila : lista.filas) ids << lista.idDe(fila);
            QStringList esperados;
            // With the repetition, the articles must be those of the second list, prefixed
            // "otra-"; the other lists are the same in both rounds.
            for (int n = 0; n < cuantas[i]; ++n)
                esperados << QString::fromStdString((repetida && i == 0 ? "otra-" : "") + std::to_string(i) + "-" +
                                                    std::to_string(n));
            EXPECT_EQ(ids, esperados) << lista.nombre.toStdString();
        }
    }
}

TEST(RespuestaDelPull, LaterListsOfADuplicatedKeyReplaceEarlierOnesAsTheParserWould) {
    // The first list holds an entry with nothing but an id, which would fail if it were mapped.
    // Since a later list replaces it, neither its row nor its failure may remain.
    const auto r = leerRespuestaDelPull(R"({"changes": {"articulos": [{"id": "x"}], "articulos": [)" +
                                        QByteArray(articulo("a1").dump().c_str()) + R"(]}, "server_time": "s"})");
    EXPECT_FALSE(r.listas[0].fallo.has_value());
    ASSERT_EQ(r.listas[0].filas.size(), 1);
    EXPECT_EQ(r.listas[0].idDe(r.listas[0].filas.first()), "a1");
}

}  // namespace
