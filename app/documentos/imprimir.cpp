/*
 * Asks the dialog for a printer, paints the document on it and turns a refused job into an
 * exception.
 */
#include "documentos/imprimir.h"

#include "core/platform/platform_exception.h"

#include <QPrinter>

namespace documentos {

QCoro::Task<bool> imprimir(DialogoDeImpresion& dialogo, Documento documento, QString nombre) {
    const std::shared_ptr<QPrinter> impresora = co_await dialogo.elegirImpresora(std::move(nombre), documento.paginas());
    // No printer means the user cancelled, which is not an error.
    if (!impresora) co_return false;
    if (!documento.imprimirEn(*impresora))
        throw PlatformException(QStringLiteral("print_failed"), QStringLiteral("La impresora no tomó el documento."));
    co_return true;
}

}  // namespace documentos
