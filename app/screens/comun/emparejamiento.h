#pragma once
// The QR payload that the companion phone application reads, shown by the point of sale's pairing dialog and
// the article form's phone scan; the session it names comes from the pairing repository
// (repositories/emparejamiento_repository.h).
#include "repositories/emparejamiento_repository.h"

#include <QString>

#include <functional>

class ReverbClient;
class Screen;
class WidgetRef;

// What the phone scans: "quimra-pos:" followed directly by the pairing token.
QString payloadDeEmparejamiento(const QString& pairingToken);

// The pairing dialogs' start: this device's pairing session (EmparejamientoRepository::iniciar), then the realtime
// client connected to it. `alIniciar` gets the start before the connection, `alCodigo` each code the phone sends
// while `vista` is open, `alFallar` the failure of either step; nothing runs once `cerrado()` is true.
void iniciarEmparejamiento(Screen* vista, WidgetRef& ref, ReverbClient& reverb, std::function<bool()> cerrado,
                           std::function<void(const InicioDeEmparejamiento&)> alIniciar,
                           std::function<void(const QString&)> alCodigo, std::function<void(const QString&)> alFallar);
