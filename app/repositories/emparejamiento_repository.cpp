/*
 * Gives a pairing dialog a session to work with: the stored one when the backend pairs it again,
 * otherwise a new one that is stored before it is returned.
 */
#include "repositories/emparejamiento_repository.h"

#include <optional>
#include <utility>

namespace {
// A free coroutine taking both services by value, so its frame owns them and does not depend on
// the repository that started it.
QCoro::Task<InicioDeEmparejamiento> iniciarCon(SecureStorageService almacen, SesionesPosRepository sesiones) {
    const std::optional<QString> token = co_await almacen.getToken();
    if (!token) throw EmparejamientoError("Sesión no válida.");

    const std::optional<QString> id = co_await almacen.getPairingSessionId();
    const std::optional<QString> pairingToken = co_await almacen.getPairingSessionToken();
    // Both halves are needed: an id stored without its token leads to a new session.
    if (id && pairingToken) {
        // Carries the outcome out of the try block, since co_await is not allowed inside a catch
        // handler.
        bool aceptada = false;
        try {
            co_await sesiones.parear(*pairingToken);  // the id of the answer is not used: the stored one stays
            aceptada = true;
        } catch (...) {
            // Expired or unknown: replaced by a new one below.
        }
        if (aceptada) co_return InicioDeEmparejamiento{*id, *pairingToken, true, *token};
        // Deleted before the creation: if crear then fails, the next start finds nothing stored
        // and goes straight to creating.
        co_await almacen.deletePairingSession();
    }

    const SesionPosModel nueva = co_await sesiones.crear();
    co_await almacen.savePairingSession(nueva.id, nueva.pairingToken);
    co_return InicioDeEmparejamiento{nueva.id, nueva.pairingToken, false, *token};
}
}  // namespace

EmparejamientoRepository::EmparejamientoRepository(SecureStorageService almacen, SesionesPosRepository sesiones)
    : m_almacen(std::move(almacen)), m_sesiones(std::move(sesiones)) {}

QCoro::Task<InicioDeEmparejamiento> EmparejamientoRepository::iniciar() const {
    return iniciarCon(m_almacen, m_sesiones);
}

QCoro::Task<void> EmparejamientoRepository::olvidar() const { return m_almacen.deletePairingSession(); }
