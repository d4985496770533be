#pragma once
// The kinds of operation the queue of operations made offline keeps, each described once: the queue stores only
// these (core/offline/encolar_operacion.h), the replay sends each as its description says (services/sync/), and a
// damaged file's queue made again from its records is recorded as its kinds need (core/offline/recuperar_cola.h).
#include "core/offline/app_database.h"
#include "core/offline/sql_batch.h"

#include <QList>
#include <QString>

// The five operation types that can be queued.
namespace TipoOperacionOffline {
inline const QString crearVenta = QStringLiteral("crear_venta");
inline const QString crearCliente = QStringLiteral("crear_cliente");
inline const QString abrirCaja = QStringLiteral("abrir_caja");
inline const QString registrarMovimiento = QStringLiteral("registrar_movimiento");
inline const QString cerrarCaja = QStringLiteral("cerrar_caja");
}  // namespace TipoOperacionOffline

// What a body names besides the "id" of the person's action and "ocurrida_en".
enum class CuerpoOffline {
    propio,          // its own record
    delDispositivo,  // this device ("device_id"): a register operation, which lands in the device's open register
};

// How the backend tells a second send of an operation from a new one.
enum class RepeticionOffline {
    // By the body's "id": a second send is the same write, answered as the first.
    porIdDeAccion,
    // Not by the body: a closing closes whichever register the device has open, so a second send of one applied
    // finds none open and is refused.
    porCajaAbierta,
};

// What an error answer that is not a passing one (see esRechazoPasajero) means.
enum class RechazoOffline {
    // The backend will never take it: the row turns "fallida" and is never sent again.
    definitivo,
    // After a send of it that got no answer, the refusal may be that send's success: it is, when the backend has no
    // register open on the body's device (services/sync/cierre_incierto.h); otherwise definitivo.
    quizaYaAplicada,
};

struct OperacionOffline {
    QString tipo;    // as the queue keeps it: "crear_venta"
    QString nombre;  // as a sentence names it: "una venta"
    QString ruta;    // replayed as a POST of the body, unchanged, to this path
    CuerpoOffline cuerpo;
    RepeticionOffline repeticion;
    RechazoOffline rechazo;
    // The local table of the row the operation made or changed, and the update that marks that row synchronised
    // (no row with that id is no error).
    const SqlTableInfo& (*tablaLocal)();
    void (*marcarSincronizada)(SqlBatch& lote, AppDatabase& db, const QString& entidadLocalId);
};

// The five, in the order of TipoOperacionOffline.
const QList<OperacionOffline>& operacionesOffline();

// The description of `tipo`; null for another type.
const OperacionOffline* operacionOffline(const QString& tipo);

// Whether `tipo` is one of the five types above.
bool esTipoOperacionOffline(const QString& tipo);
