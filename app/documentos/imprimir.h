#pragma once
// Printing a document: the system's print dialog, then the pages painted onto the printer it chose.
//   co_await documentos::imprimir(contenedor.read(dialogoDeImpresionProvider), documentoDeReceta(...), archivo);
#include "core/platform/dialogo_de_impresion.h"
#include "documentos/paginas.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace documentos {

// True printed, false cancelled; fails with PlatformException "print_failed" when the printer cannot print.
// `nombre` names the print job.
QCoro::Task<bool> imprimir(DialogoDeImpresion& dialogo, Documento documento, QString nombre);

}  // namespace documentos
