#include "repositories/clientes_repository.h"

#include "core/json/lectura.h"
#include "core/network/primero_en_linea.h"
#include "core/network/rest.h"
#include "core/offline/encolar_operacion.h"
#include "core/offline/negocio_local.h"

#include <tuple>
#include <utility>

namespace {

const QString kCondicionIvaPorDefecto = QStringLiteral("consumidor_final");

// The customer the body describes, every key checked for its type before anything is written: the VAT condition
// and the discount take their defaults when absent, and the local customer is active whatever "activo" says (it is
// sent as it stands in the payload).
ClienteModel clienteDelCuerpo(QString id, const Json& body) {
    const Json& obj = leer::objeto(body);
    ClienteModel c;
    c.id = std::move(id);
    c.nombre = leer::texto(obj, "nombre");
    c.dniCuit = leer::textoOpcional(obj, "dni_cuit");
    c.condicionIva = leer::texto(obj, "condicion_iva", kCondicionIvaPorDefecto);
    c.direccion = leer::textoOpcional(obj, "direccion");
    c.telefono = leer::textoOpcional(obj, "telefono");
    c.email = leer::textoOpcional(obj, "email");
    c.zona = leer::textoOpcional(obj, "zona");
    c.porcentajeDescuento = leer::entero(obj, "porcentaje_descuento", 0);
    c.limiteCuentaCorriente = leer::enteroOpcional(obj, "limite_cuenta_corriente");
    (void)leer::booleanoOpcional(obj, "activo");
    return c;
}

}  // namespace

ClientesRepository::ClientesRepository(ClientesApiService api, SecureStorageService storage,
                                       std::shared_ptr<AppDatabase> db, NegocioActual negocioActual, const Clock& clock)
    : Repositorio(std::move(api)),
      m_storage(std::move(storage)),
      m_db(std::move(db)),
      m_negocioActual(std::move(negocioActual)),
      m_clock(&clock) {}

// ---- Creating -----------------------------------------------------------------------------------------------

QCoro::Task<ClienteModel> ClientesRepository::crear(IdDeAccion accion, Json body) {
    // The customer's id is the person's action's (core/network/id_de_accion.h): sent online as an added key, and
    // the one the offline twin keeps.
    const Json valores{{"negocio", rest::oNulo(negocioActual())}, {"cuerpo", body}};
    co_return co_await conIdDeAccion(std::move(accion), valores, [&](QString id) {
        if (body.is_object()) body["id"] = id;
        return primeroEnLinea([&] { return api().crear(body); }, [&] { return crearOffline(id, body); },
                              Operacion::escritura);
    });
}

QCoro::Task<ClienteModel> ClientesRepository::crearOffline(QString id, Json body) {
    ClienteModel cliente = clienteDelCuerpo(id, body);

    const std::optional<QString> negocio = negocioActual();
    co_await exigirNegocioLocal(*m_db, negocio);

    // One instant for the payload and the queue entry.
    const QDateTime momento = m_clock->nowUtc();

    // activo and version keep their column defaults.
    LocalClientesCompanion fila = LocalClientesCompanion::insert(id, cliente.nombre);
    fila.dniCuit = cliente.dniCuit;
    fila.condicionIva = cliente.condicionIva;
    fila.direccion = cliente.direccion;
    fila.telefono = cliente.telefono;
    fila.email = cliente.email;
    fila.zona = cliente.zona;
    fila.porcentajeDescuento = cliente.porcentajeDescuento;
    fila.limiteCuentaCorriente = cliente.limiteCuentaCorriente;
    fila.pendienteSync = true;

    // The body as the caller built it: keys left out stay out, "activo" as sent.
    Json payload = std::move(body);
    payload["id"] = id;
    payload["ocurrida_en"] = momento.toUTC().toString(Qt::ISODateWithMs);

    // The row and its queue entry together: a customer never stays pending with nothing queued to send it.
    co_await m_db->batch([&](SqlBatch& lote) {
        lote.insert(m_db->localClientes(), fila);
        encolarOperacion(lote, *m_db, TipoOperacionOffline::crearCliente, id, payload, momento);
    });
    co_return cliente;
}

std::optional<QString> ClientesRepository::negocioActual() const {
    return m_negocioActual ? m_negocioActual() : std::nullopt;
}

// ---- Payments (this device's id first) ----------------------------------------------------------------------

QCoro::Task<qint64> ClientesRepository::registrarPago(IdDeAccion accion, QString clienteId, QString formaPago,
                                                      qint64 monto, std::optional<QString> nota) {
    const QString deviceId = co_await m_storage.getOrCreateDeviceId();
    co_return co_await conIdDeAccion(
        std::move(accion), std::tuple(clienteId, monto, formaPago, nota, deviceId),
        [&](QString id) { return api().registrarPago(clienteId, id, deviceId, formaPago, monto, nota); });
}
