#pragma once
// The pairing with the companion phone application, shared by the point of sale's pairing dialog and the article
// form's phone scan: the QR payload the phone reads and the dialog both are built on. The session it names comes
// from the pairing repository (repositories/emparejamiento_repository.h).
#include "core/state/widget_ref.h"
#include "core/widgets/dialog_host.h"

#include <QString>

#include <memory>
#include <optional>

class GuardiaDeTareas;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QVBoxLayout;
class QrWidget;
class ReverbClient;

// What the phone scans: "quimra-pos:" followed directly by the pairing token.
QString payloadDeEmparejamiento(const QString& pairingToken);

// A dialog that pairs the phone: on its first showing it starts this device's pairing session
// (EmparejamientoRepository::iniciar) and connects its realtime client to it; it shows a spinner meanwhile, then
// the QR code of a new session or that the stored one was paired again, or the failure of either step. "Usar otro
// celular" forgets the stored session and starts over. Every close disconnects its realtime client; the stored
// pairing stays for the next opening. A subclass takes the codes the phone sends and may add its own rows under the
// views (in columna(), shown with render()).
class EmparejamientoDialog : public DialogCard {
    Q_OBJECT
public:
    // What one pairing dialog says and how it waits.
    struct Forma {
        const char* nombre;  // object name of the card
        QString titulo;
        QString prefijoDeError;      // before the text of a failure
        const char* nombreDelError;  // object name of the failure's label
        QString textoEmparejado;     // under the phone when the stored session was paired again
        bool esperaConSpinner;       // a small spinner under that text while the phone scans
        const char* varianteOtroCelular;
        QString textoBajoElQr;
        QString accion;  // the action that closes it
        const char* nombreDeLaAccion;
    };

    ~EmparejamientoDialog() override;

    const std::optional<QString>& pairingToken() const { return m_pairingToken; }
    bool emparejado() const { return m_emparejado; }
    const std::optional<QString>& error() const { return m_error; }

protected:
    EmparejamientoDialog(const Forma& forma, QWidget* parent);

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    // Each code the phone sends while the content is open.
    virtual void alRecibirCodigo(const QString& codigo) = 0;
    // "Usar otro celular" dropped the session: what the subclass showed of it goes too.
    virtual void alOlvidarSesion() {}
    // The subclass's own rows, on each render; `conSesion` when a session shows and no failure does.
    virtual void renderExtra(bool conSesion) { (void)conSesion; }

    void render();
    bool cerrado() const { return m_cerrado; }
    WidgetRef& ref() { return m_ref; }
    // Holds the content.
    QWidget* vista() const { return m_vista; }
    // Brings every answer back only while the dialog is open.
    GuardiaDeTareas* guardia() const { return m_guardia; }
    QVBoxLayout* columna() const { return m_columna; }

private:
    QWidget* construirVistaEmparejado(const Forma& forma);
    QWidget* construirVistaNueva(const Forma& forma);
    void iniciar();
    void usarOtroCelular();
    void mostrarError(const QString& texto);

    const QString m_prefijoDeError;
    WidgetRef m_ref;
    std::unique_ptr<ReverbClient> m_reverb;
    bool m_iniciado = false;
    bool m_cerrado = false;

    std::optional<QString> m_pairingToken;
    bool m_emparejado = false;
    std::optional<QString> m_error;

    GuardiaDeTareas* m_guardia;
    QWidget* m_vista;
    QVBoxLayout* m_columna;
    QLabel* m_textoError;
    QWidget* m_cargando;
    QWidget* m_vistaEmparejado;
    QPushButton* m_botonOtroCelular;
    QWidget* m_vistaNueva;
    QrWidget* m_qr;
};
