#pragma once
// File names made from backend text (a voucher's type and number, a quote's customer, a pet's name) before
// they reach a save dialog or a print job: the one rule of core/formato/nombre_de_archivo.h, which the uploads
// of the data layer follow too.
#include "core/formato/nombre_de_archivo.h"

namespace documentos {

using ::nombreDeArchivoSeguro;

}  // namespace documentos
