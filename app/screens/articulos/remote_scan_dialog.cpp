/*
 * Sets the texts and options of the shared pairing dialog for scanning one barcode, and turns the
 * first code received into the dialog's answer.
 */
#include "screens/articulos/remote_scan_dialog.h"

#include <QVariant>

RemoteScanDialog::RemoteScanDialog(QWidget* parent)
    : EmparejamientoDialog(
          {.nombre = "RemoteScanDialog",
           .titulo = QStringLiteral("Escanear con el celular"),
           .prefijoDeError = kPrefijoError,
           .nombreDelError = "errorEscaneo",
           .textoEmparejado = QStringLiteral("Celular ya emparejado — escaneá el código de barras."),
           .esperaConSpinner = true,
           .varianteOtroCelular = "texto",
           .textoBajoElQr = QStringLiteral("Después escaneá el código de barras del producto — se completa solo. "
                                           "Queda emparejado para todo el día."),
           .accion = QStringLiteral("Cancelar"),
           .nombreDeLaAccion = "cancelar"},
          parent) {}

RemoteScanDialog::~RemoteScanDialog() = default;

void RemoteScanDialog::alRecibirCodigo(const QString& codigo) {
    // Two guards: one for codes that come after the dialog closed, one for a second code after the
    // first was taken.
    if (cerrado() || m_codigoTomado) return;
    m_codigoTomado = true;
    // The answer is a QString inside the QVariant, the type the caller awaits.
    cerrar(QVariant(codigo));
}
