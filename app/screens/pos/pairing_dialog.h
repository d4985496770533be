#pragma once
// "Emparejar celular": pairs a phone with this device as a remote barcode scanner. Shows the QR code of a new
// pairing session, or that the stored one was paired again; then every code the phone scans arrives over the
// session's realtime channel and its article goes into the point of sale's cart, with one line in the log.
//
// A tap outside or "Listo" closes it and disconnects its realtime client; the session stays stored for the
// next opening. Answers nothing.
//
//   co_await DialogHost::of(this)->mostrar(new PairingDialog);
#include "core/state/widget_ref.h"
#include "core/widgets/dialog_host.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QrWidget;
class ReverbClient;
class Screen;
struct InicioDeEmparejamiento;

class PairingDialog : public DialogCard {
    Q_OBJECT
public:
    explicit PairingDialog(QWidget* parent = nullptr);
    ~PairingDialog() override;

    const std::optional<QString>& pairingToken() const { return m_pairingToken; }
    bool emparejado() const { return m_emparejado; }
    const std::optional<QString>& error() const { return m_error; }
    // Newest first.
    const QStringList& registro() const { return m_registro; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* construirVistaEmparejado();
    QWidget* construirVistaNueva();
    QWidget* construirVistaRegistro();
    void render();
    void iniciar();
    void onCodigoEscaneado(const QString& codigo);
    void anotar(const QString& linea);
    void usarOtroCelular();
    void mostrarError(const QString& texto);

    WidgetRef m_ref;
    std::unique_ptr<ReverbClient> m_reverb;
    bool m_iniciado = false;
    bool m_cerrado = false;

    std::optional<QString> m_pairingToken;
    bool m_emparejado = false;
    std::optional<QString> m_error;
    QStringList m_registro;

    // Holds the content; its guarded continuations bring every answer back only while the dialog exists.
    Screen* m_vista;
    QLabel* m_textoError;
    QWidget* m_cargando;
    QWidget* m_vistaEmparejado;
    QPushButton* m_botonOtroCelular;
    QWidget* m_vistaNueva;
    QrWidget* m_qr;
    QWidget* m_vistaRegistro;
    QListWidget* m_lista;
};
