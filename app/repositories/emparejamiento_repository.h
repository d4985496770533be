#pragma once
// The phone-pairing session of this device, shared by the point of sale's pairing dialog and the article
// form's phone scan. The device keeps at most one session in the secure store ("sesion_pos_id",
// "sesion_pos_pairing_token"); it outlives the dialogs and restarts, and every start pairs it again while the
// backend still accepts its token.
#include "repositories/sesiones_pos_repository.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

struct InicioDeEmparejamiento {
    QString sesionId;
    QString pairingToken;
    // The stored session was paired again (the phone paired earlier goes on scanning); false for a new one.
    bool emparejado = false;
    // The signed-in user's token, which the realtime channel's authorisation needs.
    QString tokenDeUsuario;
};

// A start that cannot go on; its text is shown after the dialog's own prefix.
class EmparejamientoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EmparejamientoRepository {
public:
    EmparejamientoRepository(SecureStorageService almacen, SesionesPosRepository sesiones);

    // Without a user token fails with EmparejamientoError "Sesión no válida.". A stored session is paired again
    // (POST "/sesiones-pos/parear"); when the backend refuses it, or nothing is stored, a new session is created
    // (POST "/sesiones-pos") and stored in place of the old one. Failures of the creation and of the store reach
    // the caller. Works on its own copies: it runs to its end even when the dialog that started it has closed.
    QCoro::Task<InicioDeEmparejamiento> iniciar() const;
    // Forgets the stored session, so that the next start creates a new one (another phone).
    QCoro::Task<void> olvidar() const;

private:
    SecureStorageService m_almacen;
    SesionesPosRepository m_sesiones;
};
