#pragma once
// "Emparejar celular": pairs a phone with this device as a remote barcode scanner. Shows the QR code of a new
// pairing session, or that the stored one was paired again (screens/comun/emparejamiento_dialog.h); then every
// code the phone scans arrives over the session's realtime channel and its article goes into the point of sale's
// cart, with one line in the log.
//
// A tap outside or "Listo" closes it and disconnects its realtime client; the session stays stored for the
// next opening. Answers nothing.
//
//   co_await DialogHost::of(this)->mostrar(new PairingDialog);
#include "screens/comun/emparejamiento_dialog.h"

#include <QString>
#include <QStringList>

class QListWidget;

class PairingDialog : public EmparejamientoDialog {
    Q_OBJECT
public:
    explicit PairingDialog(QWidget* parent = nullptr);
    ~PairingDialog() override;

    // Newest first.
    const QStringList& registro() const { return m_registro; }

protected:
    void alRecibirCodigo(const QString& codigo) override;
    void alOlvidarSesion() override;
    void renderExtra(bool conSesion) override;

private:
    QWidget* construirVistaRegistro();
    void anotar(const QString& linea);

    QStringList m_registro;
    QWidget* m_vistaRegistro;
    QListWidget* m_lista;
};
