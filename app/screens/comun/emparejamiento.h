#pragma once
// The QR payload that the companion phone application reads, shown by the point of sale's pairing dialog and
// the article form's phone scan; the session it names comes from the pairing repository
// (repositories/emparejamiento_repository.h).
#include "repositories/emparejamiento_repository.h"

#include <QString>

// What the phone scans: "quimra-pos:" followed directly by the pairing token.
QString payloadDeEmparejamiento(const QString& pairingToken);
