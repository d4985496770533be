/*
 * Derives one value from the signed-in user, the contract version still to accept, and turns it
 * into a cover over the window or into nothing. A change of user reaches ContratoGate::render,
 * which creates, updates or removes the ContratoScreen and disables the wrapped content meanwhile.
 * Accepting and signing out go through the auth controller, and neither closes the screen
 * directly: it goes once the resulting user has no version pending. The cover needs an AppShell to
 * live in, so showEvent tries again when none was found earlier.
 */
#include "screens/gates/contrato_gate.h"

#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "core/navigation/app_shell.h"
#include "core/network/api_error.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/contrato_checkbox.h"
#include "screens/gates/cubierta_oscura.h"
#include "sesion/auth_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Above the pages and dialogs; below the update banner and the mandatory-update screen.
constexpr int kOrdenCubierta = 10;
constexpr int kTicksPorRefresco = 30;  // one tick a minute: every 30 minutes

const QString kSinAceptar = QStringLiteral("Tenés que aceptar el contrato para continuar.");

}  // namespace

// ---- ContratoScreen ------------------------------------------------------------------------------

ContratoScreen::ContratoScreen(QString version, QWidget* parent) : Screen(parent), m_version(std::move(version)) {
    setObjectName(QStringLiteral("ContratoScreen"));
    auto* col = columnaSinMargenes(this);

    agregarEncabezado(col, this, QStringLiteral("description"), QStringLiteral("Contrato de uso"));

    auto* texto = etiquetaDeTema(QStringLiteral("Para seguir usando la app necesitamos que leas y aceptes el contrato. "
                                                "Tus datos siguen como estaban."),
                                 AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoSecundario, this, "explicacion");
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    col->addWidget(texto);
    col->addSpacing(Espacio::espacio(7));

    // Touching the box clears the error, so the message left by a press without consent does not
    // outlast the correction.
    m_casilla = new ContratoCheckbox(
        false,
        [this](bool marcado) {
            m_aceptado = marcado;
            m_mostrarError = false;
            render();
        },
        std::nullopt, this);
    col->addWidget(m_casilla);
    col->addSpacing(Espacio::xxl);

    m_aceptar = new PrimaryButton(
        QStringLiteral("Aceptar y continuar"), [this] { aceptar(); }, false, this);
    m_aceptar->setObjectName(QStringLiteral("aceptarContrato"));
    col->addWidget(m_aceptar);
    col->addSpacing(Espacio::s);

    m_cerrarSesion = botonDeVariante(QStringLiteral("Cerrar sesión"), "texto", "cerrarSesion", this);
    col->addWidget(m_cerrarSesion, 0, Qt::AlignHCenter);
    connect(m_cerrarSesion, &QPushButton::clicked, this,
            [this] { lanzar(m_ref.read(authControllerProvider.notifier()).logout()); });

    // The busy state changes outside render(), so both its start and its end must redraw the
    // buttons.
    connect(this, &Screen::ocupadoChanged, this, [this] { render(); });
    render();
}

// Sets the three controls from m_mostrarError and the busy state, so whoever changes either has to
// call it afterwards.
void ContratoScreen::render() {
    m_casilla->setError(m_mostrarError ? std::optional<QString>(kSinAceptar) : std::nullopt);
    m_aceptar->setBusy(ocupado());
    m_cerrarSesion->setEnabled(!ocupado());
}

// The button can be pressed without the tick, and that press is what brings up the error. The
// version is read at the moment of the press. The busy mark is captured by the success callback
// and so lives as long as that callback does.
void ContratoScreen::aceptar() {
    // A press while a request runs is dropped, so a double click sends one acceptance.
    if (ocupado()) return;
    if (!m_aceptado) {
        m_mostrarError = true;
        render();
        return;
    }
    // On success the session's user no longer has the version pending and the gate takes this screen away.
    alTerminar(
        m_ref.read(authControllerProvider.notifier()).aceptarContrato(m_version), [ocupacion = marcarOcupado()] {},
        [this](const std::exception_ptr& fallo) { mostrarSnack(mensajeDeFallo(fallo)); });
}

// Rethrows the exception to recover its type, so `fallo` must not be null. Only an ApiError whose
// answer is a JSON object with a non-blank string "message" supplies its own text; anything else
// falls through to the general sentence. A message of three spaces, for example, is trimmed to
// nothing and gives the general sentence too.
QString ContratoScreen::mensajeDeFallo(const std::exception_ptr& fallo) {
    try {
        std::rethrow_exception(fallo);
    } catch (const ApiError& e) {
        const Json* cuerpo = e.hasResponse() ? e.jsonBody() : nullptr;
        if (cuerpo && cuerpo->is_object()) {
            const auto it = cuerpo->find("message");
            if (it != cuerpo->end() && it->is_string()) {
                const QString mensaje = QString::fromStdString(it->get<std::string>()).trimmed();
                if (!mensaje.isEmpty()) return mensaje;
            }
        }
    } catch (...) {
    }
    return QStringLiteral("No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo.");
}

// ---- ContratoGate --------------------------------------------------------------------------------

ContratoGate::ContratoGate(QWidget* contenido, QWidget* parent)
    : QWidget(parent), m_contenido(contenido ? contenido : new QWidget) {
    // A null `contenido` was replaced by an empty widget, so the other methods use m_contenido
    // without testing it.
    auto* capa = columnaSinMargenes(this);
    capa->addWidget(m_contenido);

    // The ticker counts also while signed out; only a signed-in user is refreshed.
    m_ticker = m_ref.read(temporizadoresProvider).periodic(60s, [this] {
        // The count is raised before the test, so refreshes fall on ticks 30, 60, 90 and not on
        // the first one.
        if (++m_ticks % kTicksPorRefresco == 0) refrescar();
    });
    connect(&m_ref.read(cicloDeVidaProvider), &AppLifecycle::resumed, this, [this] { refrescar(); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) { render(usuario); });
}

// The cover is created without a parent and handed to the shell, so the gate deletes it itself. If
// the shell went first the QPointer is already null, and deleting null does nothing.
ContratoGate::~ContratoGate() { delete m_cubierta.data(); }

// Works out the pending version afresh from the user, so it can run repeatedly with the same one:
// a screen already up stays, with its tick, and only takes the version again.
void ContratoGate::render(const std::optional<UserModel>& usuario) {
    // Employees never see the contract, whatever the backend says.
    m_pendiente = usuario && usuario->hasRole(UserModel::kRolAdminComercio) ? usuario->contratoPendiente : std::nullopt;
    // The cover is built the first time a contract is pending, not for the first frame.
    if (!m_cubierta && !m_pendiente) return;
    asegurarCubierta();
    if (!m_cubierta) return;  // not in a window yet: shown when it is
    if (m_pendiente) {
        if (m_pantalla) {
            m_pantalla->setVersion(*m_pendiente);
        } else {
            m_pantalla = new ContratoScreen(*m_pendiente, m_cubierta->contenidoDeColumna());
            m_cubierta->columna()->addWidget(m_pantalla);
        }
        // The pages are disabled before the cover shows and enabled after it hides, so they take
        // no input while it is up.
        m_contenido->setEnabled(false);
        m_cubierta->mostrar(true);
    } else {
        // The acceptance sent by this very screen can lead here, so it is hidden now and deleted
        // from the event loop. Clearing the pointer at once lets a later pending version build a
        // new screen.
        if (m_pantalla) {
            m_pantalla->hide();
            m_pantalla->deleteLater();
            m_pantalla = nullptr;
        }
        m_cubierta->mostrar(false);
        m_contenido->setEnabled(true);
    }
}

// Does nothing while signed out. The refreshed user is not handled here; it comes back through the
// watch on usuarioActualProvider.
void ContratoGate::refrescar() {
    if (!m_ref.read(usuarioActualProvider)) return;
    lanzar(m_ref.read(authControllerProvider.notifier()).refrescarUsuario(), QStringLiteral("ContratoGate"));
}

// Leaves m_cubierta null when the gate has no shell above it, so the caller has to test it
// afterwards.
void ContratoGate::asegurarCubierta() {
    if (m_cubierta) return;
    AppShell* shell = AppShell::of(this);
    if (!shell) return;
    m_cubierta = new CubiertaOscura(kOrdenCubierta);
    m_cubierta->setObjectName(QStringLiteral("cubiertaContrato"));
    // changeEvent passes on later changes only; a gate disabled before the cover existed needs its
    // state copied here.
    m_cubierta->setEnabled(isEnabled());
    shell->agregarCubierta(m_cubierta, kOrdenCubierta);
}

// Covers the case where the user arrived before the gate had a shell. Once the cover exists, the
// watch alone keeps it current.
void ContratoGate::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_cubierta) return;
    render(m_ref.read(usuarioActualProvider));
}

void ContratoGate::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Beneath the mandatory-update screen the contract screen takes no input either.
    if (e->type() == QEvent::EnabledChange && m_cubierta) m_cubierta->setEnabled(isEnabled());
}
