/*
 * Customer, supplier and purchase routes laid over a fake backend that already holds the
 * customers, sales and articles. Suppliers, purchases and payments are kept here, while the sales
 * are read from `servidor()` at each request. No balance is stored: it is summed from the
 * documents on account and the payments whenever a route or a test asks for it, so a sale made
 * through the other backend shows at once. Customers and suppliers share `pagar` and
 * `movimientosDe`, which know the account only by its id and are handed its balance or its
 * documents by the caller.
 */
#include "support/backend_cuentas.h"
#include "support/campos_del_pedido.h"
#include "support/id_enviado.h"

namespace testing_support {

namespace {

FakeResponse noExiste() { return FakeResponse::json(404, Json{{"message", "No encontrado."}}); }

// The size is read first because the move leaves `data` without its records, and "total" would
// then depend on the order in which the fields are built.
Json paginaDe(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// "/clientes/c-1/pagos" under "/clientes/": {"c-1", "pagos"}; {"c-1", ""} for the record itself.
std::pair<QString, QString> partes(const QString& ruta, const QString& prefijo) {
    // The prefix is cut by its length without being compared, so the path has to begin with it, as
    // the prefix routes ensure. Only the first slash splits: "/clientes/c-1/pagos/7" gives {"c-1",
    // "pagos/7"}, which no handler recognises and which ends in a 404.
    const QString resto = ruta.mid(prefijo.size());
    const qsizetype barra = resto.indexOf(QLatin1Char('/'));
    if (barra < 0) return {resto, QString()};
    return {resto.left(barra), resto.mid(barra + 1)};
}

// Decides both what adds to a balance and what appears among the movements, so the two agree: a
// voided document is absent from both.
bool aCuenta(const Json& documento) {
    return textoDe(documento, "forma_pago") == QLatin1String("cuenta_corriente") &&
           textoDe(documento, "estado") != QLatin1String("anulada");
}

const QString kClientes = QStringLiteral("/clientes/");
const QString kProveedores = QStringLiteral("/proveedores/");

}  // namespace

BackendCuentas::BackendCuentas(BackendDePrueba& backend) : ParteDelBackend(backend) {
    // The prefix ends in a slash, so the bare "/clientes" list and creation stay with the backend
    // underneath.
    onPrefix("GET", kClientes, [this](const FakeRequest& p) { return deCliente(p); });
    onPrefix("POST", kClientes, [this](const FakeRequest& p) {
        const auto [id, que] = partes(p.path, kClientes);
        if (que != QLatin1String("pagos")) return noExiste();
        // The customer has to exist before a payment is looked at. The balance is worked out
        // before the payment is stored, which is what `pagar` expects.
        for (const Json& c : servidor().clientes())
            if (textoDe(c, "id") == id) return pagar(p, id, saldoDeCliente(id));
        return noExiste();
    });
    on("GET", QStringLiteral("/proveedores"), [this](const FakeRequest& p) {
        // Without a "search" parameter the text is empty, and every name contains an empty text,
        // so the whole list is answered.
        const QString busca = p.queryValue(QStringLiteral("search")).value_or(QString());
        Json data = Json::array();
        for (const Json& pr : m_proveedores)
            if (textoDe(pr, "nombre").contains(busca, Qt::CaseInsensitive)) data.push_back(pr);
        return FakeResponse::json(200, paginaDe(std::move(data)));
    });
    onPrefix("GET", kProveedores, [this](const FakeRequest& p) { return deProveedor(p); });
    onPrefix("POST", kProveedores, [this](const FakeRequest& p) {
        const auto [id, que] = partes(p.path, kProveedores);
        if (que != QLatin1String("pagos") || !proveedor(id)) return noExiste();
        return pagar(p, id, saldoDeProveedor(id));
    });
    on("GET", QStringLiteral("/compras"),
       [this](const FakeRequest&) { return FakeResponse::json(200, paginaDe(m_compras)); });
    // `comprar` does not read the body's "id" and numbers the purchases itself, so repeats are
    // dealt with by this wrapper; `pagar` instead looks for them on its own.
    on("POST", QStringLiteral("/compras"), unaVezPorId([this](const FakeRequest& p) { return comprar(p); }));
}

void BackendCuentas::agregarProveedor(const QString& id, const QString& nombre) {
    m_proveedores.push_back(Json{{"id", id.toStdString()},
                                 {"nombre", nombre.toStdString()},
                                 {"cuit", nullptr},
                                 {"contacto", nullptr},
                                 {"direccion", nullptr},
                                 {"telefono", nullptr},
                                 {"email", nullptr},
                                 {"activo", true}});
}

// The pointer leads into `m_proveedores` and may dangle after the next `agregarProveedor`, so it
// is meant for use within one request.
const Json* BackendCuentas::proveedor(const QString& id) const {
    for (const Json& p : m_proveedores)
        if (textoDe(p, "id") == id) return &p;
    return nullptr;
}

Json BackendCuentas::ventasDe(const QString& clienteId) const {
    Json r = Json::array();
    for (const Json& v : servidor().ventas())
        if (textoDe(v, "cliente_id") == clienteId) r.push_back(v);
    return r;
}

// What the customer owes. Sales on account of 5000 and 3000, the second voided, and a payment of
// 2000 leave 5000 - 2000 = 3000.
qint64 BackendCuentas::saldoDeCliente(const QString& id) const {
    qint64 saldo = 0;
    for (const Json& v : ventasDe(id))
        if (aCuenta(v)) saldo += enteroDe(v, "total");
    // Payments of customers and suppliers lie in one list, told apart only by "de", so a customer
    // and a supplier in the same test need different ids.
    for (const Json& p : m_pagos)
        if (textoDe(p, "de") == id) saldo -= enteroDe(p, "monto");
    return saldo;
}

qint64 BackendCuentas::saldoDeProveedor(const QString& id) const {
    qint64 saldo = 0;
    for (const Json& c : m_compras)
        if (textoDe(c, "proveedor_id") == id && aCuenta(c)) saldo += enteroDe(c, "total");
    for (const Json& p : m_pagos)
        if (textoDe(p, "de") == id) saldo -= enteroDe(p, "monto");
    return saldo;
}

// The payments to `de`, newest first, then the documents charged to the account.
Json BackendCuentas::movimientosDe(const QString& de, Json cargos) const {
    Json movimientos = Json::array();
    for (auto it = m_pagos.rbegin(); it != m_pagos.rend(); ++it) {
        if (textoDe(*it, "de") != de) continue;
        // The amount changes sign because a payment lowers the debt: one of 2000 is listed as
        // -2000, while the charges below keep their positive total.
        movimientos.push_back(Json{{"id", (*it)["id"]},
                                   {"tipo", "pago"},
                                   {"monto", -enteroDe(*it, "monto")},
                                   {"created_at", (*it)["created_at"]},
                                   {"nota", (*it)["nota"]}});
    }
    for (const Json& c : cargos) {
        // Callers pass all the documents of the account's holder, those paid in cash included; the
        // ones that are not owed are dropped here.
        if (!aCuenta(c)) continue;
        movimientos.push_back(Json{{"id", "mov-" + c["id"].get<std::string>()},
                                   {"tipo", "venta"},
                                   {"monto", c["total"]},
                                   {"created_at", c["created_at"]},
                                   {"nota", nullptr}});
    }
    return paginaDe(std::move(movimientos));
}

FakeResponse BackendCuentas::deCliente(const FakeRequest& pedido) const {
    const auto [id, que] = partes(pedido.path, kClientes);
    const Json* cliente = nullptr;
    for (const Json& c : servidor().clientes())
        if (textoDe(c, "id") == id) cliente = &c;
    if (!cliente) return noExiste();
    if (que.isEmpty()) return FakeResponse::json(200, *cliente);
    // Fetched once, unfiltered, for the three answers below: the list and the statistics count
    // sales of any payment form, and only the account narrows them with `aCuenta`.
    const Json ventas = ventasDe(id);
    if (que == QLatin1String("ventas")) return FakeResponse::json(200, paginaDe(ventas));
    if (que == QLatin1String("cuenta-corriente")) {
        return FakeResponse::json(200, Json{{"saldo", saldoDeCliente(id)},
                                            {"limite", cliente->value("limite_cuenta_corriente", Json(nullptr))},
                                            {"movimientos", movimientosDe(id, ventas)}});
    }
    if (que == QLatin1String("estadisticas")) {
        qint64 total = 0;
        for (const Json& v : ventas) total += enteroDe(v, "total");
        const Json periodo{{"total", total}, {"cantidad", ventas.size()}};
        return FakeResponse::json(200, Json{{"hoy", periodo}, {"mes", periodo}, {"anio", periodo}});
    }
    return noExiste();
}

FakeResponse BackendCuentas::deProveedor(const FakeRequest& pedido) const {
    const auto [id, que] = partes(pedido.path, kProveedores);
    const Json* p = proveedor(id);
    if (!p) return noExiste();
    if (que.isEmpty()) return FakeResponse::json(200, *p);
    Json compras = Json::array();
    for (const Json& c : m_compras)
        if (textoDe(c, "proveedor_id") == id) compras.push_back(c);
    // The list is moved only in the branch that returns, so the account below still finds it
    // whole.
    if (que == QLatin1String("compras")) return FakeResponse::json(200, paginaDe(std::move(compras)));
    if (que == QLatin1String("cuenta-corriente"))
        return FakeResponse::json(200,
                                  Json{{"saldo", saldoDeProveedor(id)}, {"movimientos", movimientosDe(id, compras)}});
    return noExiste();
}

FakeResponse BackendCuentas::pagar(const FakeRequest& pedido, const QString& de, qint64 saldo) {
    const Json cuerpo = cuerpoDe(pedido);
    // Repeats are sought before the amount is checked. A payment of 5000 that cleared a debt of
    // 5000 finds a balance of 0 when sent again, and the check below would refuse it.
    const QString id = textoDe(cuerpo, "id");
    // The same payment sent again (its answer lost): taken once.
    for (const Json& p : m_pagos)
        if (!id.isEmpty() && textoDe(p, "id") == id) return FakeResponse::json(200, Json{{"saldo", saldo}});
    const qint64 monto = enteroDe(cuerpo, "monto");
    // Paying the exact balance is accepted and leaves 0; with a balance of 0 any amount is
    // refused.
    if (monto <= 0 || monto > saldo)
        return FakeResponse::json(422, Json{{"message", "El monto no puede superar el saldo adeudado."},
                                            {"errors", {{"monto", {"El monto no puede superar el saldo adeudado."}}}}});
    m_pagos.push_back(
        Json{{"id", (id.isEmpty() ? QStringLiteral("pago-%1").arg(m_pagos.size() + 1) : id).toStdString()},
             {"de", de.toStdString()},
             {"monto", monto},
             {"forma_pago", cuerpo.value("forma_pago", Json(nullptr))},
             {"nota", cuerpo.value("nota", Json(nullptr))},
             {"created_at", servidor().ahora().toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    // `saldo` was computed before this payment was stored, so it is subtracted here: 5000 owed and
    // 2000 paid answers 3000.
    return FakeResponse::json(201, Json{{"saldo", saldo - monto}});
}

FakeResponse BackendCuentas::comprar(const FakeRequest& pedido) {
    const Json cuerpo = cuerpoDe(pedido);
    // Stays valid to the end of the method, since only `m_compras` grows here.
    const Json* p = proveedor(textoDe(cuerpo, "proveedor_id"));
    if (!p) return FakeResponse::json(422, Json{{"message", "El proveedor no existe."}});
    Json items = Json::array();
    qint64 total = 0;
    for (const Json& linea : cuerpo.value("items", Json::array())) {
        // Starts as the article's id, so a line for an article the backend does not hold shows
        // that id as its description.
        QString descripcion = textoDe(linea, "articulo_id");
        for (const Json& a : servidor().articulos())
            if (textoDe(a, "id") == descripcion) descripcion = textoDe(a, "descripcion");
        // The price is the one sent, not the article's own: 3 units at 1500 make 4500.
        const qint64 subtotal = enteroDe(linea, "cantidad") * enteroDe(linea, "precio_unitario");
        total += subtotal;
        items.push_back(Json{{"articulo", Json{{"descripcion", descripcion.toStdString()}}},
                             {"cantidad", enteroDe(linea, "cantidad")},
                             {"precio_unitario", enteroDe(linea, "precio_unitario")},
                             {"subtotal", subtotal}});
    }
    // A purchase sent without "forma_pago" gets an empty one and so never counts towards the
    // supplier's balance.
    Json compra{{"id", QStringLiteral("co-%1").arg(m_compras.size() + 1).toStdString()},
                {"total", total},
                {"forma_pago", cuerpo.value("forma_pago", Json(""))},
                {"estado", "completada"},
                {"created_at", servidor().ahora().toUTC().toString(Qt::ISODateWithMs).toStdString()},
                {"proveedor_id", (*p)["id"]},
                {"proveedor", Json{{"id", (*p)["id"]}, {"nombre", (*p)["nombre"]}}},
                {"items", std::move(items)}};
    m_compras.push_back(compra);
    return FakeResponse::json(201, compra);
}

}  // namespace testing_support
