#pragma once
// The current accounts in the test backend, as routes added to BackendDePrueba:
// - each customer the backend holds: its data, its sales, its totals (every sale counts in every period: the
//   tests' sales are all of today) and its account, its sales on account not voided less the payments it took;
// - the suppliers a test adds, the list searched by name: their data, their purchases and their account, the
//   purchases on account less the payments; purchases are taken (POST "/compras", priced as sent) and listed.
// A payment whose "id" the backend already took is not taken again: the account's balance is answered (200), as
// a backend that honours the id does; a purchase the same (the first purchase is answered again). A payment of 0
// or less, or above the balance, is refused (422).
//
//   BackendCuentas cuentas(app.backend());
//   cuentas.agregarProveedor(QStringLiteral("prov-1"), QStringLiteral("Distribuidora Patagonia"));
//   ... the person buys on account, then pays ...
//   cuentas.saldoDeProveedor(QStringLiteral("prov-1")) == 1500000
#include "core/json/json.h"
#include "support/backend_de_prueba.h"
#include "support/parte_del_backend.h"

#include <QString>

namespace testing_support {

class BackendCuentas : ParteDelBackend<BackendDePrueba> {
public:
    explicit BackendCuentas(BackendDePrueba& backend);

    void agregarProveedor(const QString& id, const QString& nombre);

    qint64 saldoDeCliente(const QString& id) const;
    qint64 saldoDeProveedor(const QString& id) const;
    // The payments taken (each {"id", "de": the customer's or supplier's id, "monto", "forma_pago", "nota"}),
    // oldest first; a repeat is not among them.
    const Json& pagos() const { return m_pagos; }
    // The purchases taken, oldest first (the answer form, with "proveedor_id").
    const Json& compras() const { return m_compras; }

private:
    FakeResponse deCliente(const FakeRequest& pedido) const;
    FakeResponse deProveedor(const FakeRequest& pedido) const;
    FakeResponse pagar(const FakeRequest& pedido, const QString& de, qint64 saldo);
    FakeResponse comprar(const FakeRequest& pedido);
    Json ventasDe(const QString& clienteId) const;
    Json movimientosDe(const QString& de, Json cargos) const;
    const Json* proveedor(const QString& id) const;

    Json m_proveedores = Json::array();
    Json m_compras = Json::array();
    Json m_pagos = Json::array();
};

}  // namespace testing_support
