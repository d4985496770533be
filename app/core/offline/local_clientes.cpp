#include "core/offline/local_clientes.h"

namespace {
using T = LocalClientes;
using R = LocalCliente;
using C = LocalClientesCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalClientes::schema() {
    static const Schema schema(
        QStringLiteral("local_clientes"), QStringLiteral("LocalCliente"), QStringLiteral("LocalClientesCompanion"),
        {
            Col<QString>(T::id, &R::id, &C::id).primaryKey(),
            Col<QString>(T::nombre, &R::nombre, &C::nombre),
            Col<QString>(T::dniCuit, &R::dniCuit, &C::dniCuit),
            Col<QString>(T::condicionIva, &R::condicionIva, &C::condicionIva).defaultsTo(QStringLiteral("consumidor_final")),
            Col<QString>(T::direccion, &R::direccion, &C::direccion),
            Col<QString>(T::telefono, &R::telefono, &C::telefono),
            Col<QString>(T::email, &R::email, &C::email),
            Col<QString>(T::zona, &R::zona, &C::zona),
            Col<qint64>(T::porcentajeDescuento, &R::porcentajeDescuento, &C::porcentajeDescuento).defaultsTo(0),
            Col<bool>(T::activo, &R::activo, &C::activo).defaultsTo(true),
            Col<qint64>(T::limiteCuentaCorriente, &R::limiteCuentaCorriente, &C::limiteCuentaCorriente),
            Col<qint64>(T::version, &R::version, &C::version).defaultsTo(1),
            Col<bool>(T::pendienteSync, &R::pendienteSync, &C::pendienteSync).defaultsTo(false),
        });
    return schema;
}

LocalClientesCompanion LocalClientesCompanion::insert(QString id, QString nombre) {
    C c;
    c.id = std::move(id);
    c.nombre = std::move(nombre);
    return c;
}
