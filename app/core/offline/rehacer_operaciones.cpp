/*
 * Makes again the operations whose queue rows were lost, from the local records the kept file
 * still marks as pending, and only reads that file. rehacerOperaciones goes through customers,
 * registers, movements and sales; pendientesDe reads each table through filasLegibles, and one
 * builder per kind turns a record into the body to be sent. Operations named in `hechas` are left
 * out, and records that cannot give a whole body are counted as incomplete. The rest are sorted
 * into a sendable order and marked when an earlier send may already have been applied. Registers
 * come before movements because a movement needs its register's device.
 */
#include "core/offline/rehacer_operaciones.h"

#include "core/json/fecha_iso.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/local_caja_movimientos.h"
#include "core/offline/local_cajas.h"
#include "core/offline/local_clientes.h"
#include "core/offline/local_venta_items.h"
#include "core/offline/local_ventas.h"
#include "core/offline/operacion_offline.h"
#include "core/offline/sqlite_connection.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The offline twins' own order among operations of the same second.
enum class Orden { cliente, apertura, movimiento, venta, cierre };

// An operation with its rank for the sort. The rank is the declaration order of Orden and is
// dropped once the list is in order.
struct Rehecha {
    OperacionRehecha operacion;
    Orden orden;
};

// Shared by the reading and the count in pendientesDe: the difference between them means lost rows
// only while both use the same condition.
const QString kSoloPendientes = QStringLiteral("\"pendiente_sync\" = 1");

QString conComillas(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// In the schema's order, which readValues needs since it gets values by position and not by name.
QStringList columnasDe(const SqlTableInfo& tabla) {
    QStringList out;
    for (const SqlColumnInfo& col : tabla.columns()) out << col.name;
    return out;
}

QString columnasCitadas(const SqlTableInfo& tabla) {
    QStringList out;
    for (const QString& col : columnasDe(tabla)) out << conComillas(col);
    return out.join(QStringLiteral(", "));
}

// The pending rows of a table, decoded; a row that cannot be, and a row SQLite could not read when the table's
// pending rows can still be counted, is incomplete.
template <typename Tabla>
auto pendientesDe(SqliteConnection& c, int& incompletas) {
    using Fila = decltype(Tabla::schema().readValues({}));
    // Every failure adds to `incompletas`, which the caller passes on from table to table, so it
    // is added to and never reset.
    const SqlTableInfo& info = Tabla::schema().info();
    QList<Fila> filas;
    const QList<QList<SqlValue>> leidas = filasLegibles(c, info.name(), columnasDe(info), kSoloPendientes);
    for (const QList<SqlValue>& valores : leidas) {
        try {
            // Skips the rowid that filasLegibles puts before the requested columns.
            filas << Tabla::schema().readValues(valores.mid(1));
        } catch (const std::exception&) {
            ++incompletas;
        }
    }
    try {
        const auto cuenta =
            c.select(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(conComillas(info.name()), kSoloPendientes));
        // `leidas` includes the rows that failed to decode, so none is counted twice: with 10
        // pending, 8 read and 1 of those undecodable, the total grows by 1 + 2 = 3. The max keeps
        // a count lower than the rows read from taking away from earlier failures.
        if (!cuenta.isEmpty())
            incompletas += std::max<qint64>(0, fromSqlValue<qint64>(cuenta.first().value(0)) - leidas.size());
    } catch (const DatabaseException&) {
        // Not even counted: what could not be read stays untold.
    }
    return filas;
}

// Sales and customers carry milliseconds; the register operations use fechaIsoUtc instead. A
// moment of 10:15:30.250 at UTC-3 ends as T13:15:30.250Z.
QString instanteConMilisegundos(const QDateTime& momento) { return momento.toUTC().toString(Qt::ISODateWithMs); }

// An absent value leaves the key out of the body rather than sending a null.
void ponerSiHay(Json& payload, const char* clave, const std::optional<QString>& valor) {
    if (valor) payload[clave] = *valor;
}

// A sale with every one of its lines: as many as were written, whose subtotals add up to the sale's.
std::optional<Rehecha> venta(SqliteConnection& c, const LocalVenta& v) {
    // One unreadable or undecodable line gives up the whole sale, since a sale sent without it
    // would be a different sale.
    const SqlTableInfo& info = LocalVentaItems::schema().info();
    QList<LocalVentaItem> lineas;
    try {
        for (const SqlRow& fila : c.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                                               .arg(columnasCitadas(info), conComillas(info.name()),
                                                    conComillas(LocalVentaItems::ventaId.name())),
                                           {toSqlValue(v.id)})) {
            QList<SqlValue> valores;
            for (int i = 0; i < info.columns().size(); ++i) valores << fila.value(i);
            lineas << LocalVentaItems::schema().readValues(valores);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The sum shows whether a line is missing: for a subtotal of 2000 with lines of 1500 and 500,
    // losing the second leaves 1500 and the sale is refused. The test for no lines is needed
    // apart, because a sale with subtotal 0 would otherwise match an empty list.
    qint64 suma = 0;
    for (const LocalVentaItem& l : lineas) suma += l.subtotal;
    if (lineas.isEmpty() || suma != v.subtotal) return std::nullopt;

    // As VentasRepository::crearOffline queued it; the row keeps no request for an invoice nor a Point charge.
    Json payload = Json::object();
    payload["id"] = v.id;
    payload["tipo_comprobante"] = v.tipoComprobante;
    payload["forma_pago"] = v.formaPago;
    ponerSiHay(payload, "device_id", v.deviceId);
    ponerSiHay(payload, "cliente_id", v.clienteId);
    Json items = Json::array();
    for (const LocalVentaItem& l : lineas)
        items.push_back(Json{{"articulo_id", l.articuloId}, {"cantidad", l.cantidad}});
    payload["items"] = std::move(items);
    payload["ocurrida_en"] = instanteConMilisegundos(v.ocurridaEn);
    return Rehecha{{TipoOperacionOffline::crearVenta, v.id, std::move(payload), v.ocurridaEn}, Orden::venta};
}

// The moment is that of the recovery, `ahora`, so it is later than the sales that may name this
// customer. That is why the sort puts customers first whatever their time.
Rehecha cliente(const LocalCliente& k, const QDateTime& ahora) {
    // As ClientesRepository::crearOffline queued it: the body of the form, its id and the moment.
    Json payload = Json::object();
    payload["nombre"] = k.nombre;
    ponerSiHay(payload, "dni_cuit", k.dniCuit);
    payload["condicion_iva"] = k.condicionIva;
    ponerSiHay(payload, "direccion", k.direccion);
    ponerSiHay(payload, "telefono", k.telefono);
    ponerSiHay(payload, "email", k.email);
    ponerSiHay(payload, "zona", k.zona);
    payload["porcentaje_descuento"] = k.porcentajeDescuento;
    if (k.limiteCuentaCorriente) payload["limite_cuenta_corriente"] = *k.limiteCuentaCorriente;
    payload["activo"] = true;
    payload["id"] = k.id;
    payload["ocurrida_en"] = instanteConMilisegundos(ahora);
    return Rehecha{{TipoOperacionOffline::crearCliente, k.id, std::move(payload), ahora}, Orden::cliente};
}

// The register's id serves both as the action id in the body and as the local record's id; a
// closing needs a separate action id.
Rehecha apertura(const LocalCaja& k) {
    Json payload = Json::object();
    payload["id"] = k.id;
    payload["monto_inicial"] = k.montoInicial;
    payload["device_id"] = k.deviceId;
    ponerSiHay(payload, "nombre_dispositivo", k.nombreDispositivo);
    payload["ocurrida_en"] = fechaIsoUtc(k.ocurridaEn);
    return Rehecha{{TipoOperacionOffline::abrirCaja, k.id, std::move(payload), k.ocurridaEn}, Orden::apertura};
}

std::optional<Rehecha> cierre(const LocalCaja& k) {
    // Both values are written into the body, so a closed register lacking either gives no closing,
    // and the caller decides whether that counts as incomplete.
    if (!k.montoFinalDeclarado || !k.cerradaEn) return std::nullopt;
    // The closing's own action id is not kept: one made from the register's, the same at every rebuild.
    static const QUuid kEspacio(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    Json payload = Json::object();
    // A version 5 UUID depends only on the namespace and the text, so changing either would give
    // the same closing another id at the next rebuild.
    payload["id"] = QUuid::createUuidV5(kEspacio, QStringLiteral("cerrar_caja ") + k.id).toString(QUuid::WithoutBraces);
    payload["monto_final_declarado"] = *k.montoFinalDeclarado;
    payload["device_id"] = k.deviceId;
    payload["ocurrida_en"] = fechaIsoUtc(*k.cerradaEn);
    // Dated by the closing and not by the opening, so that it sorts after the sales and movements
    // made in between.
    return Rehecha{{TipoOperacionOffline::cerrarCaja, k.id, std::move(payload), *k.cerradaEn}, Orden::cierre};
}

// The device comes from outside because the caller looks it up through the movement's register. A
// withdrawal kept as -500 goes out as 500; other types keep their sign.
Rehecha movimiento(const LocalCajaMovimiento& m, const QString& deviceId) {
    Json payload = Json::object();
    payload["id"] = m.id;
    payload["tipo"] = m.tipo;
    // Kept negative for a withdrawal; the backend takes it as typed.
    payload["monto"] = m.tipo == QLatin1String("retiro") ? -m.monto : m.monto;
    payload["nota"] = m.nota;
    payload["device_id"] = deviceId;
    payload["ocurrida_en"] = fechaIsoUtc(m.ocurridaEn);
    return Rehecha{{TipoOperacionOffline::registrarMovimiento, m.id, std::move(payload), m.ocurridaEn},
                   Orden::movimiento};
}

// The device of a register, from the pending ones read or its own row.
std::optional<QString> dispositivoDe(SqliteConnection& c, const QHash<QString, QString>& conocidos,
                                     const QString& cajaId) {
    // The map holds just the registers still pending. A movement can belong to one already
    // synchronised, which is then looked up in its table.
    if (const auto it = conocidos.constFind(cajaId); it != conocidos.constEnd()) return *it;
    try {
        const auto filas =
            c.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(conComillas(LocalCajas::deviceId.name()), conComillas(LocalCajas::schema().info().name()),
                              conComillas(LocalCajas::id.name())),
                     {toSqlValue(cajaId)});
        if (filas.size() == 1) return fromSqlValue<QString>(filas.first().value(0));
    } catch (const std::exception&) {
    }
    // Reached when the register's row is gone or unreadable; the movement then cannot be made
    // again, as its body needs the device.
    return std::nullopt;
}

}  // namespace

// Walks up from the lowest rowid and, if a damaged page stops it, down from the highest. With rows
// 1 to 10 and 5 and 6 unreadable, the first walk gives 1 to 4, the second 10 to 7, and the result
// is 1 to 4 and 7 to 10. Rows between two damaged places are not reached. Read errors end a walk
// without reaching the caller, which gets whatever was read.
QList<QList<SqlValue>> filasLegibles(SqliteConnection& c, const QString& tabla, const QStringList& columnas,
                                     const QString& donde) {
    QStringList lista{QStringLiteral("rowid")};
    for (const QString& col : columnas) lista << conComillas(col);
    // rowid first: the walk from the end starts past the last row read.
    const QString base = QStringLiteral("SELECT %1 FROM %2").arg(lista.join(QStringLiteral(", ")), conComillas(tabla));
    const auto conDonde = [&](const QString& mas) {
        QStringList condiciones;
        // The parentheses keep an OR inside `donde` from escaping the AND with the rowid limit.
        if (!donde.isEmpty()) condiciones << QLatin1Char('(') + donde + QLatin1Char(')');
        if (!mas.isEmpty()) condiciones << mas;
        return condiciones.isEmpty() ? QString()
                                     : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    };
    QList<QList<SqlValue>> filas;
    // Rows are appended as they arrive, so those read before an error are kept.
    const auto anotar = [](QList<QList<SqlValue>>& en) { return [&en](const QList<SqlValue>& fila) { en << fila; }; };
    try {
        c.forEachRow(base + conDonde({}) + QStringLiteral(" ORDER BY rowid"), {}, anotar(filas));
        return filas;
    } catch (const DatabaseException&) {
    }
    QList<QList<SqlValue>> desdeElFinal;
    try {
        // With no row read there is no lower limit to give; otherwise the limit stops the second
        // walk from repeating rows of the first.
        if (filas.isEmpty())
            c.forEachRow(base + conDonde({}) + QStringLiteral(" ORDER BY rowid DESC"), {}, anotar(desdeElFinal));
        else
            c.forEachRow(base + conDonde(QStringLiteral("rowid > ?")) + QStringLiteral(" ORDER BY rowid DESC"),
                         {filas.last().first()}, anotar(desdeElFinal));
    } catch (const DatabaseException&) {
    }
    // Back to ascending order, which callers rely on: recuperarCola takes the last id as the
    // highest one read.
    std::reverse(desdeElFinal.begin(), desdeElFinal.end());
    return filas + desdeElFinal;
}

// The type is part of the key so that an opening found in the queue does not hide the lost closing
// of the same register.
QString claveDeOperacion(const QString& tipoOperacion, const QString& entidadLocalId) {
    return tipoOperacion + QLatin1Char(' ') + entidadLocalId;
}

OperacionesRehechas rehacerOperaciones(SqliteConnection& apartado, const QSet<QString>& hechas,
                                       const QDateTime& ahora) {
    OperacionesRehechas out;
    QList<Rehecha> rehechas;
    const auto agregar = [&](Rehecha r) {
        if (!hechas.contains(claveDeOperacion(r.operacion.tipoOperacion, r.operacion.entidadLocalId)))
            rehechas << std::move(r);
    };

    for (const LocalCliente& k : pendientesDe<LocalClientes>(apartado, out.incompletas)) agregar(cliente(k, ahora));

    QHash<QString, QString> dispositivos;
    for (const LocalCaja& k : pendientesDe<LocalCajas>(apartado, out.incompletas)) {
        // Kept for the movements below, even when the opening itself is already in the queue.
        dispositivos.insert(k.id, k.deviceId);
        // Opened offline, or opened online and closed offline: an opening the backend has is taken as the same.
        agregar(apertura(k));
        // An open register has only its opening to make again; the code below is for the closing.
        if (k.estado == QLatin1String("abierta")) continue;
        if (auto r = cierre(k))
            agregar(std::move(*r));
        else if (!hechas.contains(claveDeOperacion(TipoOperacionOffline::cerrarCaja, k.id)))
            ++out.incompletas;
    }

    for (const LocalCajaMovimiento& m : pendientesDe<LocalCajaMovimientos>(apartado, out.incompletas)) {
        // A failure counts as incomplete only if the queue did not already hold the operation;
        // otherwise nothing was lost.
        if (const auto dispositivo = dispositivoDe(apartado, dispositivos, m.cajaId))
            agregar(movimiento(m, *dispositivo));
        else if (!hechas.contains(claveDeOperacion(TipoOperacionOffline::registrarMovimiento, m.id)))
            ++out.incompletas;
    }

    for (const LocalVenta& v : pendientesDe<LocalVentas>(apartado, out.incompletas)) {
        // Checked before building, unlike the kinds that go through `agregar`: a sale still in the
        // queue needs no lines read and must not count as incomplete if they are damaged.
        if (hechas.contains(claveDeOperacion(TipoOperacionOffline::crearVenta, v.id))) continue;
        if (auto r = venta(apartado, v))
            rehechas << std::move(*r);
        else
            ++out.incompletas;
    }

    // Customers go first, then by time. Times are compared in whole seconds, so an opening at
    // 10:00:00.800 and a sale at 10:00:00.200 tie, and Orden puts the opening first. Ties left
    // after that keep the order of reading.
    std::stable_sort(rehechas.begin(), rehechas.end(), [](const Rehecha& a, const Rehecha& b) {
        const bool aCliente = a.orden == Orden::cliente;
        const bool bCliente = b.orden == Orden::cliente;
        if (aCliente != bCliente) return aCliente;
        const qint64 ta = a.operacion.ocurridaEn.toSecsSinceEpoch();
        const qint64 tb = b.operacion.ocurridaEn.toSecsSinceEpoch();
        if (ta != tb) return ta < tb;
        return a.orden < b.orden;
    });
    for (Rehecha& r : rehechas) {
        // A kind whose repeat the backend does not tell by its id may have been applied by a send whose row was lost.
        const OperacionOffline* descripcion = operacionOffline(r.operacion.tipoOperacion);
        // Among the kinds this makes again, that is the closing. recuperarCola then records the
        // row as sent without an answer, so that a refusal for having no open register can be
        // taken as success.
        r.operacion.quizaAplicada = descripcion && descripcion->repeticion != RepeticionOffline::porIdDeAccion;
        out.operaciones << std::move(r.operacion);
    }
    return out;
}
