#pragma once
// "Escanear con el celular": takes one barcode from the paired phone. It starts the device's pairing session
// (the same start as the point of sale's pairing dialog, screens/comun/emparejamiento_dialog.h), shows the QR
// code of a new session or that the stored one was paired again, and closes with the first code that arrives over
// the session's channel. "Cancelar" or a tap outside closes it with none. Every close disconnects its realtime
// client; the stored pairing stays for the next opening.
//
//   const auto codigo = co_await DialogHost::of(this)->mostrarPara<QString>(new RemoteScanDialog);
#include "screens/comun/emparejamiento_dialog.h"

#include <QString>

class RemoteScanDialog : public EmparejamientoDialog {
    Q_OBJECT
public:
    explicit RemoteScanDialog(QWidget* parent = nullptr);
    ~RemoteScanDialog() override;

    static inline const QString kPrefijoError = QStringLiteral("No pudimos iniciar el escaneo: ");

protected:
    void alRecibirCodigo(const QString& codigo) override;

private:
    // The first code closes the dialog; a second one that arrives before it has closed is ignored.
    bool m_codigoTomado = false;
};
