/*
 * Lists the columns of local_clientes with their defaults and builds the smallest companion that
 * can be inserted.
 */
#include "core/offline/local_clientes.h"

const LocalClientes::Schema& LocalClientes::schema() {
    // Five columns carry a default for inserts that leave them out. A default applies to the
    // missing value only; a slot that was set, even to 0 or false, is written as given.
    static const Schema schema(
        QStringLiteral("local_clientes"), QStringLiteral("LocalCliente"), QStringLiteral("LocalClientesCompanion"),
        {
            Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
            Col<QString>(nombre, &Row::nombre, &Companion::nombre),
            Col<QString>(dniCuit, &Row::dniCuit, &Companion::dniCuit),
            Col<QString>(condicionIva, &Row::condicionIva, &Companion::condicionIva)
                .defaultsTo(QStringLiteral("consumidor_final")),
            Col<QString>(direccion, &Row::direccion, &Companion::direccion),
            Col<QString>(telefono, &Row::telefono, &Companion::telefono),
            Col<QString>(email, &Row::email, &Companion::email),
            Col<QString>(zona, &Row::zona, &Companion::zona),
            Col<qint64>(porcentajeDescuento, &Row::porcentajeDescuento, &Companion::porcentajeDescuento).defaultsTo(0),
            Col<bool>(activo, &Row::activo, &Companion::activo).defaultsTo(true),
            Col<qint64>(limiteCuentaCorriente, &Row::limiteCuentaCorriente, &Companion::limiteCuentaCorriente),
            Col<qint64>(version, &Row::version, &Companion::version).defaultsTo(1),
            Col<bool>(pendienteSync, &Row::pendienteSync, &Companion::pendienteSync).defaultsTo(false),
        });
    return schema;
}

// An id and a name are enough because each other column has a schema default or is optional in the
// row. With just these two, the defaults are condicionIva "consumidor_final", porcentajeDescuento
// 0, activo true, version 1 and pendienteSync false.
LocalClientesCompanion LocalClientesCompanion::insert(QString id, QString nombre) {
    LocalClientesCompanion c;
    c.id = std::move(id);
    c.nombre = std::move(nombre);
    return c;
}
