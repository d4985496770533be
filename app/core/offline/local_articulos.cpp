#include "core/offline/local_articulos.h"

namespace {
using T = LocalArticulos;
using R = LocalArticulo;
using C = LocalArticulosCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalArticulos::schema() {
    static const Schema schema(QStringLiteral("local_articulos"), QStringLiteral("LocalArticulo"),
                               QStringLiteral("LocalArticulosCompanion"),
                               {
                                   Col<QString>(T::id, &R::id, &C::id).primaryKey(),
                                   Col<QString>(T::codigoBarras, &R::codigoBarras, &C::codigoBarras),
                                   Col<QString>(T::codigoInterno, &R::codigoInterno, &C::codigoInterno),
                                   Col<QString>(T::descripcion, &R::descripcion, &C::descripcion),
                                   Col<QString>(T::marca, &R::marca, &C::marca),
                                   Col<QString>(T::rubro, &R::rubro, &C::rubro),
                                   Col<QString>(T::imagenUrl, &R::imagenUrl, &C::imagenUrl),
                                   Col<qint64>(T::precioCosto, &R::precioCosto, &C::precioCosto),
                                   Col<qint64>(T::precioVenta, &R::precioVenta, &C::precioVenta),
                                   Col<qint64>(T::precioPromocional, &R::precioPromocional, &C::precioPromocional),
                                   Col<QDateTime>(T::promocionDesde, &R::promocionDesde, &C::promocionDesde),
                                   Col<QDateTime>(T::promocionHasta, &R::promocionHasta, &C::promocionHasta),
                                   Col<bool>(T::activo, &R::activo, &C::activo).defaultsTo(true),
                                   Col<qint64>(T::stockActual, &R::stockActual, &C::stockActual),
                                   Col<qint64>(T::version, &R::version, &C::version).defaultsTo(1),
                                   Col<bool>(T::pendienteSync, &R::pendienteSync, &C::pendienteSync).defaultsTo(false),
                               });
    return schema;
}

LocalArticulosCompanion LocalArticulosCompanion::insert(QString id, QString descripcion, qint64 precioCosto, qint64 precioVenta) {
    C c;
    c.id = std::move(id);
    c.descripcion = std::move(descripcion);
    c.precioCosto = precioCosto;
    c.precioVenta = precioVenta;
    return c;
}

LocalArticulos::Busqueda LocalArticulos::busqueda(const std::optional<QString>& patron, std::optional<qint64> limite) {
    if (!patron) return {statementOf(schema().info().selectSql({.limit = limite})), std::nullopt};
    const SqlFilter like = T::descripcion.like(*patron) || T::codigoBarras.like(*patron) || T::codigoInterno.like(*patron);
    Busqueda b{statementOf(schema().info().selectSql({.where = like, .limit = limite})), std::nullopt};
    if (const auto consulta = IndiceArticulos::consulta(*patron)) {
        const QString tabla = QString::fromLatin1(IndiceArticulos::kTabla);
        const SqlFilter candidatos = SqlFilter::raw(
            QStringLiteral("rowid IN (SELECT rowid FROM \"%1\" WHERE \"%1\" MATCH ?)").arg(tabla), {*consulta});
        b.conIndice = statementOf(schema().info().selectSql({.where = candidatos && like, .limit = limite}));
    }
    return b;
}
