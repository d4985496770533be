#pragma once
// The section Perfil: the signed-in user's own name and, for the business owner, the business's name and
// logo, the Mercado Pago link, the entry to the electronic-invoicing set-up and the fiscal-printer settings.
// A dark page inside the section frame. Each card has its own busy flag, so cards work independently.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/user_model.h"

#include <QString>

#include <array>
#include <cstddef>
#include <exception>
#include <optional>

class AppScaffold;
class AppTextField;
class AreaRefrescable;
class BotonDeLogo;
class PrimaryButton;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class UserAvatar;

class PerfilScreen : public Screen {
    Q_OBJECT
public:
    explicit PerfilScreen(QWidget* parent = nullptr);

    // The work of one card; each has its own busy flag (the Mercado Pago link and unlink share one).
    enum class Trabajo { nombreUsuario, nombreComercio, impresora, logo, mercadoPago };
    bool trabajando(Trabajo t) const { return guardia(t)->ocupado(); }

    // Not yet read, connected or not connected.
    std::optional<bool> mercadoPagoConectado() const { return m_mpConectado; }

    // The failure text of an action: an error that is not a request error gives its own text; a request
    // error the backend's message for `campo`, else its general message.
    static QString mensajeError(const std::exception_ptr& error, const QString& campo);

    AppScaffold* marco() const { return m_marco; }
    AreaRefrescable* area() const { return m_area; }
    AppTextField* campoNombre() const { return m_nombreUsuario; }
    AppTextField* campoNombreComercio() const { return m_nombreComercio; }
    AppTextField* campoPuerto() const { return m_puerto; }
    AppTextField* campoBaudRate() const { return m_baudRate; }
    QComboBox* equipo() const { return m_equipo; }

    void guardarNombreUsuario();
    void guardarNombreComercio();
    void cambiarLogo();
    void conectarMercadoPago();
    void desconectarMercadoPago();
    void guardarImpresoraFiscal();
    void abrirFacturaElectronica();
    // Reads the link state; the page's refresh awaits it.
    QCoro::Task<void> consultarEstadoMercadoPago();

private:
    // The guard of one card's work: its busy flag shows on the card's button.
    GuardiaDeTareas* guardia(Trabajo t) const { return m_trabajos[static_cast<std::size_t>(t)]; }
    [[nodiscard]] Ocupacion ocupar(Trabajo t) { return guardia(t)->marcarOcupado(); }
    void mostrarTrabajando(Trabajo t, bool activo);

    QWidget* construirMiPerfil();
    QWidget* construirMiComercio();
    QWidget* construirMercadoPago();
    QWidget* construirFacturaElectronica();
    QWidget* construirImpresora();

    void render(const std::optional<UserModel>& usuario);
    void llenarCampos(const UserModel& usuario);
    void mostrarEstadoMercadoPago();
    bool esDueno() const;

    WidgetRef m_ref{this};
    AppScaffold* m_marco = nullptr;
    AreaRefrescable* m_area = nullptr;

    UserAvatar* m_avatarUsuario = nullptr;
    AppTextField* m_nombreUsuario = nullptr;
    QLabel* m_email = nullptr;
    PrimaryButton* m_guardarUsuario = nullptr;

    QWidget* m_tarjetasDeDueno = nullptr;
    BotonDeLogo* m_logo = nullptr;
    AppTextField* m_nombreComercio = nullptr;
    PrimaryButton* m_guardarComercio = nullptr;

    QStackedWidget* m_mp = nullptr;
    QPushButton* m_desconectar = nullptr;
    PrimaryButton* m_conectar = nullptr;

    QComboBox* m_equipo = nullptr;
    AppTextField* m_puerto = nullptr;
    AppTextField* m_baudRate = nullptr;
    PrimaryButton* m_guardarImpresora = nullptr;

    std::optional<UserModel> m_usuario;
    bool m_camposLlenos = false;
    std::array<GuardiaDeTareas*, 5> m_trabajos{};
    std::optional<bool> m_mpConectado;
    // Only the newest status read lands; an unlink also outdates the reads in flight.
    quint64 m_lecturaMp = 0;
};
