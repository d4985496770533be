#pragma once
// File names made from backend text (a voucher's type and number, a quote's customer, a pet's name) before
// they reach a save dialog or a print job.
#include <QString>

namespace documentos {

// `nombre` without the characters / \ : * ? " < > | and without control characters (so it can neither name
// another folder nor be refused by Windows); everything else stays as it is.
QString nombreDeArchivoSeguro(const QString& nombre);

}  // namespace documentos
