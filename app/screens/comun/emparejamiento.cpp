/*
 * Starts the pairing of a phone on behalf of a screen in two chained steps: it asks the repository
 * for this device's session and, once that answer arrives, connects the realtime client to it. The
 * caller only sees callbacks, and cerrado() is asked again at each answer because the dialog may
 * close while a request is running.
 */
#include "screens/comun/emparejamiento.h"

#include "core/navigation/screen.h"
#include "core/state/widget_ref.h"
#include "providers/sesiones_pos_providers.h"
#include "services/reverb_client.h"

QString payloadDeEmparejamiento(const QString& pairingToken) { return QStringLiteral("quimra-pos:") + pairingToken; }

void iniciarEmparejamiento(Screen* vista, WidgetRef& ref, ReverbClient& reverb, std::function<bool()> cerrado,
                           std::function<void(const InicioDeEmparejamiento&)> alIniciar,
                           std::function<void(const QString&)> alCodigo, std::function<void(const QString&)> alFallar) {
    const auto fallar = [cerrado, alFallar](const QString& error) {
        if (!cerrado()) alFallar(error);
    };
    // The answers arrive after this function has returned, so the callbacks are captured by copy,
    // while `reverb` is held by reference and must outlive them.
    vista->alTerminar(
        ref.read(emparejamientoRepositoryProvider).iniciar(),
        [vista, &reverb, cerrado, alIniciar, alCodigo, fallar](const InicioDeEmparejamiento& inicio) {
            if (cerrado()) return;  // closed meanwhile: no connection
            alIniciar(inicio);
            // Connection errors after the start are the client's to log and retry; only a failure to start it shows.
            vista->alTerminar(reverb.conectarASesion(vista->mientrasAbierta(alCodigo), inicio.sesionId, inicio.tokenDeUsuario),
                              [] {}, fallar);
        },
        fallar);
}
