#include "screens/comun/emparejamiento.h"

QString payloadDeEmparejamiento(const QString& pairingToken) { return QStringLiteral("quimra-pos:") + pairingToken; }
