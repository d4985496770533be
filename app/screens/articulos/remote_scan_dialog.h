#pragma once
// "Escanear con el celular": takes one barcode from the paired phone. It starts the device's pairing session
// (the same start as the point of sale's pairing dialog, repositories/emparejamiento_repository.h), shows the
// QR code of a new session or that the stored one was paired again, and closes with the first code that
// arrives over the session's channel. "Cancelar" or a tap outside closes it with none. Every close
// disconnects its realtime client; the stored pairing stays for the next opening.
//
//   const auto codigo = co_await DialogHost::of(this)->mostrarPara<QString>(new RemoteScanDialog);
#include "core/state/widget_ref.h"
#include "core/widgets/dialog_host.h"

#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QrWidget;
class ReverbClient;
class Screen;
struct InicioDeEmparejamiento;

class RemoteScanDialog : public DialogCard {
    Q_OBJECT
public:
    explicit RemoteScanDialog(QWidget* parent = nullptr);
    ~RemoteScanDialog() override;

    static inline const QString kPrefijoError = QStringLiteral("No pudimos iniciar el escaneo: ");

    const std::optional<QString>& pairingToken() const { return m_pairingToken; }
    bool emparejado() const { return m_emparejado; }
    const std::optional<QString>& error() const { return m_error; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* construirVistaEmparejado();
    QWidget* construirVistaNueva();
    void render();
    void iniciar();
    void onCodigo(const QString& codigo);
    void usarOtroCelular();
    void mostrarError(const QString& texto);

    WidgetRef m_ref;
    std::unique_ptr<ReverbClient> m_reverb;
    bool m_iniciado = false;
    bool m_cerrado = false;
    // The first code closes the dialog; a second one that arrives before it has closed is ignored.
    bool m_codigoTomado = false;

    std::optional<QString> m_pairingToken;
    bool m_emparejado = false;
    std::optional<QString> m_error;

    Screen* m_vista;
    QLabel* m_textoError;
    QWidget* m_cargando;
    QWidget* m_vistaEmparejado;
    QPushButton* m_botonOtroCelular;
    QWidget* m_vistaNueva;
    QrWidget* m_qr;
};
