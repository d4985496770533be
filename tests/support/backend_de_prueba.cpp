/*
 * Plays the clinic's server with memory: requests change lists of registers, movements, customers
 * and sales, and later answers are built from them. The routes registered through this class pass
 * through `responder`, which settles reachability and session, runs the handler, and may then lose
 * or spoil the answer after its effects are stored. Handlers that create records keep one order:
 * look for the id already taken, validate, note the request with `anotar`, store. Thus
 * `m_operaciones` holds neither refused nor repeated creations. Sales and movements carry the id
 * of the register open on their device, and a register's totals are worked out from them on
 * reading.
 */
#include "support/backend_de_prueba.h"
#include "support/campos_del_pedido.h"

#include <utility>

namespace testing_support {

namespace {

FakeResponse error(int status, const char* mensaje) { return FakeResponse::json(status, Json{{"message", mensaje}}); }

// One page holding every match, as the backend's lists answer.
FakeResponse paginaUnica(Json data) {
    // Counted before the move, which empties `data`.
    const auto total = data.size();
    return FakeResponse::json(200,
                              Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", total}});
}

// The record of `lista` whose "id" is `id`; none for an empty id.
const Json* conId(const Json& lista, const QString& id) {
    // A body sent without an id is never taken for a repeat. The pointer returned leads into
    // `lista` and may dangle once a record is added there, so callers read it before storing
    // anything.
    if (id.isEmpty()) return nullptr;
    for (const Json& r : lista)
        if (textoDe(r, "id") == id) return &r;
    return nullptr;
}

Json usuarioInicial() {
    return Json::parse(R"({
        "id": "u-1", "name": "Ana Gómez", "email": "ana.gomez@veterinariadelsol.com.ar",
        "roles": [{"slug": "admin_comercio", "name": "Administrador"}], "permissions": [],
        "tenant": {"id": "t-1", "nombre_comercio": "Veterinaria del Sol"}})");
}

}  // namespace

BackendDePrueba::BackendDePrueba(FakeBackend& servidor) : m_servidor(servidor) {
    // The one account that can sign in; `registrar` replaces it.
    m_cuenta = {kEmail, kPassword, usuarioInicial()};

    // Lowest priority: what no route knows still goes quiet while unreachable.
    m_servidor.onMatch([](const FakeRequest&) { return true; },
                       [this](const FakeRequest& pedido) {
                           return responder(pedido, false, [](const FakeRequest&) { return error(404, "Not Found"); });
                       });

    // Later routes take precedence over earlier ones, so all of these must come after the
    // catch-all above. Signing in and registering ask for no session because they are what hands
    // out the token.
    ruta("POST", QStringLiteral("/login"), false, [this](const FakeRequest& p) { return ingresar(p); });
    ruta("POST", QStringLiteral("/register"), false, [this](const FakeRequest& p) { return registrar(p); });
    ruta("POST", QStringLiteral("/logout"), true, [this](const FakeRequest& p) { return salir(p); });
    ruta("GET", QStringLiteral("/me"), true,
         [this](const FakeRequest&) { return FakeResponse::json(200, m_cuenta.usuario); });
    ruta("GET", QStringLiteral("/app-version"), false, [](const FakeRequest&) {
        return FakeResponse::json(200, Json{{"version", "0.1.2"},
                                            {"ultima_build", 3},
                                            {"url_descarga", "https://descargas.morvantel.example/windows"}});
    });
    ruta("GET", QStringLiteral("/notificaciones"), true, [this](const FakeRequest&) {
        return FakeResponse::json(200, Json{{"total", m_notificaciones.size()}, {"data", m_notificaciones}});
    });
    ruta("GET", QStringLiteral("/ventas/estadisticas"), true, [this](const FakeRequest&) { return estadisticas(); });
    ruta("POST", QStringLiteral("/ventas"), true, [this](const FakeRequest& p) { return crearVenta(p); });
    ruta("GET", QStringLiteral("/clientes"), true, [this](const FakeRequest& p) { return buscarClientes(p); });
    ruta("POST", QStringLiteral("/clientes"), true, [this](const FakeRequest& p) { return crearCliente(p); });
    ruta("GET", QStringLiteral("/caja/actual"), true, [this](const FakeRequest& p) { return cajaActual(p); });
    ruta("POST", QStringLiteral("/caja/abrir"), true, [this](const FakeRequest& p) { return abrirCaja(p); });
    ruta("POST", QStringLiteral("/caja/movimiento"), true, [this](const FakeRequest& p) { return movimiento(p); });
    ruta("POST", QStringLiteral("/caja/cerrar"), true, [this](const FakeRequest& p) { return cerrarCaja(p); });
    ruta("GET", QStringLiteral("/sync/pull"), true, [this](const FakeRequest&) { return pull(); });
    // The pushed body is noted for the test to inspect and nothing more: its changes do not reach
    // the lists, so a later pull does not bring them back.
    ruta("POST", QStringLiteral("/sync/push"), true, [this](const FakeRequest& p) {
        anotar(p);
        return FakeResponse::json(200, Json{{"ok", true}});
    });
}

// A test's own route also goes quiet while the backend is unreachable and can have its answers
// lost, but it is not asked for a session. `this->` is needed because the parameter `ruta` hides
// the method of that name.
void BackendDePrueba::on(const QByteArray& metodo, const QString& ruta, FakeBackend::Handler handler) {
    this->ruta(metodo, ruta, false, std::move(handler));
}

void BackendDePrueba::onPrefix(const QByteArray& metodo, const QString& prefijo, FakeBackend::Handler handler) {
    // Lost and unreadable answers are looked up by the full path of the request, so they are set
    // for "/clientes/c-1", not for the prefix.
    m_servidor.onPrefix(metodo, prefijo, [this, handler = std::move(handler)](const FakeRequest& pedido) {
        return responder(pedido, false, handler);
    });
}

// The handler is kept inside the route and `responder` is asked at each request, so a change of
// reachability or a sign-out takes effect on routes registered long before.
void BackendDePrueba::ruta(const QByteArray& metodo, const QString& ruta, bool conSesion, Manejador manejador) {
    m_servidor.on(metodo, ruta, [this, conSesion, manejador = std::move(manejador)](const FakeRequest& pedido) {
        return responder(pedido, conSesion, manejador);
    });
}

FakeResponse BackendDePrueba::responder(const FakeRequest& pedido, bool conSesion, const Manejador& manejador) {
    // The handler does not run, so nothing is stored or noted: to the backend the request never
    // arrived. This differs from a lost answer below, where it did.
    if (!m_alcanzable) {
        ++m_sinRespuesta;
        return FakeResponse::drop();
    }
    // Refused before the handler, so an expired session changes no data, and before the counts
    // below, so it does not use up a loss that a test has set.
    if (conSesion && !conSesionValida(pedido)) return error(401, "Unauthenticated.");
    // Runs before the answer can be lost or spoilt. The sale or payment is then already taken, and
    // the application sending it again exercises the check for repeated ids.
    FakeResponse respuesta = manejador(pedido);
    // The count is kept per path, whatever the method. Set to 2, the next two requests to that
    // path get no answer; the entry is erased at 0 and the third is answered.
    if (const auto perder = m_porPerder.find(pedido.path); perder != m_porPerder.end()) {
        if (--*perder == 0) m_porPerder.erase(perder);
        ++m_respuestasPerdidas;
        return FakeResponse::drop();
    }
    // Reached only when no loss is pending. With one loss and one unreadable answer set for a
    // path, the first request is dropped, the second gets the cut JSON and the third the real
    // answer.
    if (const auto ilegible = m_porVolverIlegible.find(pedido.path); ilegible != m_porVolverIlegible.end()) {
        if (--*ilegible == 0) m_porVolverIlegible.erase(ilegible);
        // A success status with JSON that stops midway, so the application cannot tell from the
        // body what was stored.
        return FakeResponse::text(200, R"({"id": )", "application/json");
    }
    return respuesta;
}

bool BackendDePrueba::conSesionValida(const FakeRequest& pedido) const {
    const QByteArray valor = pedido.header("Authorization");
    // The scheme is compared with its exact case and one space; those 7 bytes are what `mid(7)`
    // skips to reach the token.
    if (!valor.startsWith("Bearer ")) return false;
    return m_tokens.contains(QString::fromUtf8(valor.mid(7)));
}

// Called by a handler once it has decided to accept the request, and before it stores the record,
// so the list follows the order in which things were accepted.
void BackendDePrueba::anotar(const FakeRequest& pedido) {
    m_operaciones.append({pedido.method, pedido.path, cuerpoDe(pedido)});
}

QString BackendDePrueba::momento() const { return ahora().toUTC().toString(Qt::ISODateWithMs); }

// Matches the exact path whatever the method, in order of arrival.
QList<BackendDePrueba::Operacion> BackendDePrueba::operacionesA(const QString& ruta) const {
    QList<Operacion> r;
    for (const Operacion& o : m_operaciones)
        if (o.ruta == ruta) r.append(o);
    return r;
}

// The cost is 60% of the sale price in whole numbers, rounded down: 1999 * 6 / 10 gives 1199.
// Multiplying first matters, since 6 / 10 alone would be 0. The stock stays at 50, as sales do not
// lower it.
void BackendDePrueba::agregarArticulo(const QString& id, const QString& descripcion, qint64 precioVenta,
                                      std::optional<QString> codigoBarras) {
    Json a{{"id", id.toStdString()},
           {"descripcion", descripcion.toStdString()},
           {"precio_costo", precioVenta * 6 / 10},
           {"precio_venta", precioVenta},
           {"stock_actual", 50},
           {"activo", true}};
    // The key is present even without a barcode, as null, so the article has the same fields in
    // every answer.
    a["codigo_barras"] = codigoBarras ? Json(codigoBarras->toStdString()) : Json(nullptr);
    m_articulos.push_back(std::move(a));
}

// ---- Session -------------------------------------------------------------------------------------------

FakeResponse BackendDePrueba::ingresar(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    // A wrong email and a wrong password get the same answer, and both are compared exactly,
    // capitals included.
    if (textoDe(cuerpo, "email") != m_cuenta.email || textoDe(cuerpo, "password") != m_cuenta.password) {
        return FakeResponse::json(
            422, Json{{"message", "Las credenciales no coinciden con nuestros registros."},
                      {"errors", {{"email", {"Las credenciales no coinciden con nuestros registros."}}}}});
    }
    // Every sign-in gets a new token and leaves the earlier ones valid, so several sessions can be
    // open at once. The counter is shared with `registrar`, which keeps the tokens distinct.
    const QString token = QStringLiteral("tok-%1").arg(++m_emitidos);
    m_tokens.append(token);
    return FakeResponse::json(200, Json{{"token", token.toStdString()}, {"user", m_cuenta.usuario}});
}

FakeResponse BackendDePrueba::registrar(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    const QString email = textoDe(cuerpo, "email");
    // Only the current account is known here, so its email is the only one that can already be in
    // use.
    if (email.isEmpty() || email == m_cuenta.email) {
        return FakeResponse::json(422, Json{{"message", "Revisá los datos ingresados."},
                                            {"errors", {{"email", {"Ya hay una cuenta con ese email."}}}}});
    }
    anotar(pedido);
    // The new business's owner becomes the account that signs in.
    m_cuenta.email = email;
    m_cuenta.password = textoDe(cuerpo, "password");
    // From here on the former email and password no longer sign in, and "/me" answers with this
    // user. Tokens issued earlier are left in `m_tokens`.
    m_cuenta.usuario =
        Json{{"id", "u-2"},
             {"name", cuerpo.value("name", Json(""))},
             {"email", email.toStdString()},
             {"roles", Json::array({Json{{"slug", "admin_comercio"}, {"name", "Administrador"}}})},
             {"permissions", Json::array()},
             {"tenant", Json{{"id", "t-2"}, {"nombre_comercio", cuerpo.value("nombre_comercio", Json(""))}}}};
    const QString token = QStringLiteral("tok-%1").arg(++m_emitidos);
    m_tokens.append(token);
    return FakeResponse::json(201, Json{{"token", token.toStdString()}, {"user", m_cuenta.usuario}});
}

FakeResponse BackendDePrueba::salir(const FakeRequest& pedido) {
    // The route requires a session, so the header is known to start with "Bearer ". Only the token
    // that came with the request is dropped; other sessions go on.
    m_tokens.removeAll(QString::fromUtf8(pedido.header("Authorization").mid(7)));
    return FakeResponse::json(200, Json{{"message", "Sesión cerrada."}});
}

// ---- Cash register --------------------------------------------------------------------------------------

std::optional<qsizetype> BackendDePrueba::indiceDeCajaAbierta(const QString& deviceId) const {
    // At most one register per device is open, because `abrirCaja` refuses a second, so the first
    // match is the only one. An index is returned rather than a pointer so that `cerrarCaja` can
    // modify the record from what this const method finds.
    for (std::size_t i = 0; i < m_cajas.size(); ++i) {
        const Json& c = m_cajas[i];
        if (c["estado"] == "abierta" && textoDe(c, "device_id") == deviceId) return qsizetype(i);
    }
    return std::nullopt;
}

std::optional<Json> BackendDePrueba::cajaAbierta(const QString& deviceId) const {
    const auto i = indiceDeCajaAbierta(deviceId);
    if (!i) return std::nullopt;
    return conResumen(m_cajas[std::size_t(*i)]);
}

// Builds the summary on a copy, so the stored register never holds totals that a later sale would
// make stale, and "/sync/pull" sends the registers without it.
Json BackendDePrueba::conResumen(const Json& caja) const {
    const QString id = textoDe(caja, "id");
    // Any movement whose type is not "retiro" counts as money coming in.
    qint64 ingresos = 0, retiros = 0;
    for (const Json& m : m_movimientos) {
        if (textoDe(m, "caja_id") != id) continue;
        (m["tipo"] == "retiro" ? retiros : ingresos) += enteroDe(m, "monto");
    }
    // A sale made with no register open has a null "caja_id" and enters no register's totals. One
    // with a payment form not listed below is left out of all five sums.
    qint64 efectivo = 0, tarjeta = 0, transferencia = 0, mercadoPago = 0, cuentaCorriente = 0;
    for (const Json& v : m_ventas) {
        if (textoDe(v, "caja_id") != id) continue;
        const QString forma = textoDe(v, "forma_pago");
        const qint64 total = enteroDe(v, "total");
        if (forma == QLatin1String("efectivo"))
            efectivo += total;
        else if (forma == QLatin1String("tarjeta"))
            tarjeta += total;
        else if (forma == QLatin1String("transferencia"))
            transferencia += total;
        else if (forma == QLatin1String("mercado_pago"))
            mercadoPago += total;
        else if (forma == QLatin1String("cuenta_corriente"))
            cuentaCorriente += total;
    }
    const qint64 inicial = enteroDe(caja, "monto_inicial");
    Json r = caja;
    // Only cash moves the drawer. An opening amount of 10000, cash sales of 5000, 2000 put in and
    // 3000 taken out give a "total_efectivo" of 14000; card, transfer, Mercado Pago and account
    // sales are reported beside it.
    r["resumen"] = Json{{"monto_inicial", inicial},
                        {"ventas", efectivo},
                        {"ingresos", ingresos},
                        {"retiros", retiros},
                        {"total_efectivo", inicial + efectivo + ingresos - retiros},
                        {"total_tarjeta", tarjeta},
                        {"total_transferencia", transferencia},
                        {"total_mercado_pago", mercadoPago},
                        {"total_cuenta_corriente", cuentaCorriente}};
    return r;
}

FakeResponse BackendDePrueba::cajaActual(const FakeRequest& pedido) const {
    // A request without "device_id" looks for a register opened with an empty one, and normally
    // ends in the 404.
    const auto caja = cajaAbierta(pedido.queryValue(QStringLiteral("device_id")).value_or(QString()));
    if (!caja) return error(404, "No hay una caja abierta en este dispositivo.");
    return FakeResponse::json(200, *caja);
}

FakeResponse BackendDePrueba::abrirCaja(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    QString id = textoDe(cuerpo, "id");
    // The same opening sent again (its answer lost, or replayed) is the register it opened.
    if (const Json* hecha = conId(m_cajas, id)) return FakeResponse::json(200, conResumen(*hecha));
    const QString deviceId = textoDe(cuerpo, "device_id");
    // Has to come after the search for a repeat: the register opened by the first sending would
    // otherwise make the second one fail with this 422.
    if (indiceDeCajaAbierta(deviceId)) return error(422, "Ya hay una caja abierta en este dispositivo.");
    anotar(pedido);
    // The register keeps the id the application gave it.
    if (id.isEmpty()) id = QStringLiteral("caja-%1").arg(m_cajas.size() + 1);
    Json caja{{"id", id.toStdString()},
              {"monto_inicial", enteroDe(cuerpo, "monto_inicial")},
              {"estado", "abierta"},
              {"device_id", deviceId.toStdString()},
              {"created_at", momento().toStdString()}};
    // An absent device name is answered as null, not left out. It is tested with `contains`
    // because `[]` on an object that can be modified would add the key.
    caja["nombre_dispositivo"] = cuerpo.contains("nombre_dispositivo") ? cuerpo["nombre_dispositivo"] : Json(nullptr);
    caja["usuario"] = Json{{"name", m_cuenta.usuario.value("name", "")}};
    m_cajas.push_back(caja);
    return FakeResponse::json(201, conResumen(caja));
}

FakeResponse BackendDePrueba::movimiento(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    QString id = textoDe(cuerpo, "id");
    // Comes before the search for an open register, so a movement sent again after the closing
    // still gets its first answer.
    if (const Json* hecho = conId(m_movimientos, id)) return FakeResponse::json(200, *hecho);
    const auto i = indiceDeCajaAbierta(textoDe(cuerpo, "device_id"));
    if (!i) return error(422, "No hay una caja abierta en este dispositivo.");
    anotar(pedido);
    if (id.isEmpty()) id = QStringLiteral("mov-%1").arg(m_movimientos.size() + 1);
    // The register is the one found open on the device; the body is not asked for a register id.
    Json m{{"id", id.toStdString()},
           {"caja_id", m_cajas[std::size_t(*i)]["id"]},
           {"tipo", textoDe(cuerpo, "tipo").toStdString()},
           {"monto", enteroDe(cuerpo, "monto")},
           {"nota", textoDe(cuerpo, "nota").toStdString()},
           {"created_at", momento().toStdString()}};
    m_movimientos.push_back(m);
    return FakeResponse::json(201, m);
}

FakeResponse BackendDePrueba::cerrarCaja(const FakeRequest& pedido) {
    // No memory of closings: a second one finds no register open, whatever its "id".
    const Json cuerpo = cuerpoDe(pedido);
    const auto i = indiceDeCajaAbierta(textoDe(cuerpo, "device_id"));
    if (!i) return error(422, "No hay una caja abierta en este dispositivo.");
    anotar(pedido);
    // A reference, so the closing is written into the stored register. It holds to the end because
    // nothing is added to `m_cajas` in between.
    Json& caja = m_cajas[std::size_t(*i)];
    const qint64 calculado = conResumen(caja)["resumen"]["total_efectivo"].get<qint64>();
    const qint64 declarado = enteroDe(cuerpo, "monto_final_declarado");
    // Once closed, `indiceDeCajaAbierta` passes over it: the device can open another register, and
    // later sales no longer join this one.
    caja["estado"] = "cerrada";
    caja["monto_final_declarado"] = declarado;
    caja["monto_final_calculado"] = calculado;
    // Negative when cash is missing: 14000 calculated and 13500 declared give -500.
    caja["diferencia"] = declarado - calculado;
    caja["cerrada_at"] = momento().toStdString();
    return FakeResponse::json(200, conResumen(caja));
}

// ---- Sales ----------------------------------------------------------------------------------------------

FakeResponse BackendDePrueba::crearVenta(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    const QString idPedido = textoDe(cuerpo, "id");
    // The same sale sent again (a retry, or the replay of one that did arrive) is not taken twice.
    if (const Json* hecha = conId(m_ventas, idPedido)) return FakeResponse::json(200, *hecha);
    const auto lineas = cuerpo.find("items");
    // A missing list, one that is not an array and an empty one are refused alike, before any line
    // is read.
    if (lineas == cuerpo.end() || !lineas->is_array() || lineas->empty())
        return FakeResponse::json(422, Json{{"message", "La venta no tiene artículos."},
                                            {"errors", {{"items", {"La venta no tiene artículos."}}}}});
    Json items = Json::array();
    qint64 total = 0;
    for (const Json& linea : *lineas) {
        const QString articuloId = textoDe(linea, "articulo_id");
        const Json* articulo = nullptr;
        for (const Json& a : m_articulos)
            if (textoDe(a, "id") == articuloId) articulo = &a;
        // One unknown article refuses the whole sale. Nothing has been noted or stored at this
        // point, so no half-made sale remains.
        if (!articulo) return error(422, "Uno de los artículos no existe.");
        const qint64 cantidad = enteroDe(linea, "cantidad");
        // The price comes from the backend's article, not from the line sent, so a test can notice
        // an application selling at an outdated price. Two units at 1500 give a subtotal of 3000.
        const qint64 precio = enteroDe(*articulo, "precio_venta");
        total += precio * cantidad;
        // Both numbers are taken before anything is added, hence the + 1: the second line of the
        // first sale is "item-1-2".
        items.push_back(
            Json{{"id", QStringLiteral("item-%1-%2").arg(m_ventas.size() + 1).arg(items.size() + 1).toStdString()},
                 {"articulo", {{"id", articuloId.toStdString()}, {"descripcion", (*articulo)["descripcion"]}}},
                 {"cantidad", cantidad},
                 {"precio_unitario", precio},
                 {"subtotal", precio * cantidad}});
    }
    anotar(pedido);
    const QString deviceId = textoDe(cuerpo, "device_id");
    // No open register is not an error: the sale is taken with a null "caja_id".
    const auto caja = indiceDeCajaAbierta(deviceId);
    // Read before the sale is stored, so the first is number 1. It is given even when the
    // application sends its own id, and the two are independent.
    const qsizetype numero = qsizetype(m_ventas.size()) + 1;
    // There are no discounts here, so "subtotal" and "total" are equal.
    Json venta{{"id", (idPedido.isEmpty() ? QStringLiteral("venta-%1").arg(numero) : idPedido).toStdString()},
               {"numero", numero},
               {"subtotal", total},
               {"descuento", 0},
               {"total", total},
               {"forma_pago", textoDe(cuerpo, "forma_pago").toStdString()},
               {"tipo_comprobante", textoDe(cuerpo, "tipo_comprobante").toStdString()},
               {"estado", "completada"},
               {"device_id", deviceId.toStdString()},
               {"caja_id", caja ? m_cajas[std::size_t(*caja)]["id"] : Json(nullptr)},
               {"cliente_id", cuerpo.contains("cliente_id") ? cuerpo["cliente_id"] : Json(nullptr)},
               {"created_at", momento().toStdString()},
               {"items", items}};
    m_ventas.push_back(venta);
    return FakeResponse::json(201, venta);
}

// ---- Customers ------------------------------------------------------------------------------------------

FakeResponse BackendDePrueba::crearCliente(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    QString id = textoDe(cuerpo, "id");
    if (const Json* hecho = conId(m_clientes, id)) return FakeResponse::json(200, *hecho);
    // Trimmed before the check, so a name of blanks alone is refused, and the trimmed form is the
    // one stored.
    const QString nombre = textoDe(cuerpo, "nombre").trimmed();
    if (nombre.isEmpty())
        return FakeResponse::json(422, Json{{"message", "El nombre es obligatorio."},
                                            {"errors", {{"nombre", {"El nombre es obligatorio."}}}}});
    anotar(pedido);
    if (id.isEmpty()) id = QStringLiteral("cli-%1").arg(m_clientes.size() + 1);
    Json cliente{{"id", id.toStdString()},
                 {"nombre", nombre.toStdString()},
                 {"condicion_iva", cuerpo.value("condicion_iva", Json("consumidor_final"))},
                 {"porcentaje_descuento", enteroDe(cuerpo, "porcentaje_descuento")},
                 {"activo", true},
                 {"created_at", momento().toStdString()}};
    // Optional fields that were not sent are stored as null, which gives every customer the same
    // keys as those from `agregarCliente`.
    for (const char* clave : {"dni_cuit", "direccion", "telefono", "email", "zona", "limite_cuenta_corriente"})
        cliente[clave] = cuerpo.contains(clave) ? cuerpo[clave] : Json(nullptr);
    m_clientes.push_back(cliente);
    return FakeResponse::json(201, cliente);
}

// Puts the customer straight into the list, with no request: it is not among the noted operations,
// and a repeated id is not looked for.
void BackendDePrueba::agregarCliente(const QString& id, const QString& nombre, std::optional<qint64> limite) {
    m_clientes.push_back(Json{{"id", id.toStdString()},
                              {"nombre", nombre.toStdString()},
                              {"condicion_iva", "consumidor_final"},
                              {"porcentaje_descuento", 0},
                              {"activo", true},
                              {"created_at", momento().toStdString()},
                              {"dni_cuit", nullptr},
                              {"direccion", nullptr},
                              {"telefono", nullptr},
                              {"email", nullptr},
                              {"zona", nullptr},
                              {"limite_cuenta_corriente", limite ? Json(*limite) : Json(nullptr)}});
}

FakeResponse BackendDePrueba::buscarClientes(const FakeRequest& pedido) const {
    // An empty or absent search matches every customer, because any text contains an empty one.
    const QString busca = pedido.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
    Json data = Json::array();
    for (const Json& c : m_clientes)
        if (textoDe(c, "nombre").toLower().contains(busca) || textoDe(c, "dni_cuit").contains(busca)) data.push_back(c);
    return paginaUnica(std::move(data));
}

// Not registered by the constructor: until a test calls this, "/articulos" falls to the
// catch-all's 404, unless the test adds a route of its own.
void BackendDePrueba::servirBusquedaDeArticulos() {
    ruta("GET", QStringLiteral("/articulos"), true, [this](const FakeRequest& p) { return buscarArticulos(p); });
}

FakeResponse BackendDePrueba::buscarArticulos(const FakeRequest& pedido) const {
    const QString busca = pedido.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
    Json data = Json::array();
    // An article without a barcode can still be found by its description.
    for (const Json& a : m_articulos)
        if (textoDe(a, "descripcion").toLower().contains(busca) || textoDe(a, "codigo_barras").contains(busca))
            data.push_back(a);
    return paginaUnica(std::move(data));
}

FakeResponse BackendDePrueba::estadisticas() const {
    // Every sale counts in every period: the tests' sales are all of today.
    Json periodo{{"total", 0},         {"cantidad", 0},    {"efectivo", 0}, {"tarjeta", 0}, {"cuenta_corriente", 0},
                 {"transferencia", 0}, {"mercado_pago", 0}};
    for (const Json& v : m_ventas) {
        const qint64 total = enteroDe(v, "total");
        periodo["total"] = periodo["total"].get<qint64>() + total;
        periodo["cantidad"] = periodo["cantidad"].get<qint64>() + 1;
        const std::string forma = textoDe(v, "forma_pago").toStdString();
        // The keys set to zero above decide which payment forms have a sum of their own; a sale
        // with any other form adds only to "total" and "cantidad". Cash of 1000 and a card sale of
        // 500 give a total of 1500, a count of 2, and 1000 and 500 under their forms.
        if (periodo.contains(forma)) periodo[forma] = periodo[forma].get<qint64>() + total;
    }
    return FakeResponse::json(200, Json{{"hoy", periodo}, {"semana", periodo}, {"mes", periodo}, {"anio", periodo}});
}

// ---- Sync -----------------------------------------------------------------------------------------------

FakeResponse BackendDePrueba::pull() const {
    // The whole copy every time: the application writes it over its own, leaving its pending rows alone.
    Json items = Json::array();
    // Items are stored inside their sale, while the application's copy takes them as separate
    // rows, so each is given the id of its sale and only the id of its article.
    for (const Json& v : m_ventas) {
        for (const Json& i : v["items"]) {
            items.push_back(Json{{"id", i["id"]},
                                 {"venta_id", v["id"]},
                                 {"articulo_id", i["articulo"]["id"]},
                                 {"cantidad", i["cantidad"]},
                                 {"precio_unitario", i["precio_unitario"]},
                                 {"subtotal", i["subtotal"]}});
        }
    }
    return FakeResponse::json(200, Json{{"server_time", momento().toStdString()},
                                        {"changes",
                                         {{"articulos", m_articulos},
                                          {"clientes", m_clientes},
                                          {"cajas", m_cajas},
                                          {"caja_movimientos", m_movimientos},
                                          {"ventas", m_ventas},
                                          {"venta_items", items}}}});
}

}  // namespace testing_support
