/*
 * Builds a dialog card with four alternative contents (an error text, a spinner, the paired view
 * and the QR view) and chooses between them from three fields: the pairing token, the paired flag
 * and the error. The first show requests the session and then the realtime connection; a hide
 * closes the dialog for good and disconnects. Answers arrive later through the task guard, so the
 * handlers check the closed flag before they show anything, and render() then brings the views in
 * line with the fields.
 */
#include "screens/comun/emparejamiento_dialog.h"

#include "core/async/lanzar.h"
#include "core/navigation/guardia_de_tareas.h"
#include "core/realtime/reverb_client.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/qr_code.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "providers/sesiones_pos_providers.h"
#include "repositories/emparejamiento_repository.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoDelDialogo = 320;
constexpr int kIconoTelefono = 48;

// With margins and spacing at zero, the style's default gaps don't apply: each gap in these views
// is an explicit addSpacing().
QVBoxLayout* columnaSinEspacio(QWidget* w, int margen = 0) {
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(margen, margen, margen, margen);
    col->setSpacing(0);
    return col;
}

QLabel* textoCentrado(const QString& texto, R rol, QWidget* padre) {
    auto* l = etiquetaDeTema(texto, AppFonts::estilo(Texto::cuerpo), rol, padre);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

QString payloadDeEmparejamiento(const QString& pairingToken) { return QStringLiteral("quimra-pos:") + pairingToken; }

// The client is created from providers read through m_ref, so m_ref has to stay declared before
// m_reverb: members are initialised in the order of their declaration.
EmparejamientoDialog::EmparejamientoDialog(const Forma& forma, QWidget* parent)
    : DialogCard(parent),
      m_prefijoDeError(forma.prefijoDeError),
      m_ref(this),
      m_reverb(m_ref.read(fabricaDeReverbClientProvider)(m_ref.read(temporizadoresProvider))),
      m_guardia(new GuardiaDeTareas(this)) {
    setObjectName(QString::fromLatin1(forma.nombre));
    setTitle(forma.titulo);

    m_vista = new QWidget(this);
    m_vista->setFixedWidth(kAnchoDelDialogo);
    // The alternative views are stacked in this one column. A hidden widget takes no room in a Qt
    // layout, so changing visibility is enough to swap them.
    m_columna = columnaSinEspacio(m_vista);
    body()->addWidget(m_vista);

    m_textoError =
        etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoDeError, m_vista, forma.nombreDelError);
    m_textoError->setWordWrap(true);
    m_columna->addWidget(m_textoError);

    m_cargando = new QWidget(m_vista);
    columnaSinEspacio(m_cargando, Espacio::xxl)->addWidget(new Spinner(36, m_cargando), 0, Qt::AlignCenter);
    m_columna->addWidget(m_cargando);
    m_columna->addWidget(construirVistaEmparejado(forma));
    m_columna->addWidget(construirVistaNueva(forma));

    addAction(forma.accion)->setObjectName(QString::fromLatin1(forma.nombreDeLaAccion));
    // During construction the call to renderExtra() reaches this class's empty version, not the
    // subclass's. A subclass that adds rows has to call render() itself once they exist.
    render();
}

// Defined here because the header only forward-declares ReverbClient, and its unique_ptr needs the
// complete type to delete it.
EmparejamientoDialog::~EmparejamientoDialog() = default;

// The stored session was paired again: the phone scans straight away; "Usar otro celular" starts over.
QWidget* EmparejamientoDialog::construirVistaEmparejado(const Forma& forma) {
    m_vistaEmparejado = new QWidget(m_vista);
    m_vistaEmparejado->setObjectName(QStringLiteral("vistaEmparejado"));
    auto* col = columnaSinEspacio(m_vistaEmparejado);
    auto* telefono = new QLabel(m_vistaEmparejado);
    telefono->setPixmap(pixmapMaterial(QStringLiteral("phone_android"), AppTheme::color(this, C::exito), kIconoTelefono,
                                       devicePixelRatioF()));
    telefono->setAlignment(Qt::AlignCenter);
    col->addWidget(telefono);
    col->addSpacing(Espacio::s);
    col->addWidget(textoCentrado(forma.textoEmparejado, R::textoPrincipal, m_vistaEmparejado));
    col->addSpacing(Espacio::s);
    if (forma.esperaConSpinner) {
        col->addWidget(new Spinner(24, m_vistaEmparejado), 0, Qt::AlignCenter);
        col->addSpacing(Espacio::s);
    }
    m_botonOtroCelular = botonDeVariante(QStringLiteral("Usar otro celular"), forma.varianteOtroCelular,
                                         "usarOtroCelular", m_vistaEmparejado);
    connect(m_botonOtroCelular, &QPushButton::clicked, this, [this] { usarOtroCelular(); });
    col->addWidget(m_botonOtroCelular, 0, Qt::AlignCenter);
    return m_vistaEmparejado;
}

// A new session: the code the phone scans first.
QWidget* EmparejamientoDialog::construirVistaNueva(const Forma& forma) {
    m_vistaNueva = new QWidget(m_vista);
    m_vistaNueva->setObjectName(QStringLiteral("vistaNueva"));
    auto* col = columnaSinEspacio(m_vistaNueva);
    auto* escanea = etiquetaDeTema(QStringLiteral("Escaneá este código con la app en tu celular:"),
                                   AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_vistaNueva);
    escanea->setWordWrap(true);
    col->addWidget(escanea);
    col->addSpacing(Espacio::l);
    m_qr = new QrWidget(220, 10, m_vistaNueva);
    m_qr->setObjectName(QStringLiteral("qr"));
    col->addWidget(m_qr, 0, Qt::AlignCenter);
    col->addSpacing(Espacio::l);
    col->addWidget(textoCentrado(forma.textoBajoElQr, R::textoSecundario, m_vistaNueva));
    return m_vistaNueva;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and don't count as an opening. m_iniciado keeps a second show from requesting another
// session.
void EmparejamientoDialog::showEvent(QShowEvent* e) {
    DialogCard::showEvent(e);
    if (m_iniciado || e->spontaneous()) return;
    m_iniciado = true;
    iniciar();
}

// A spontaneous hide, such as minimising the window, isn't a close, and before the first start
// there is nothing to disconnect. m_cerrado is never cleared, so one dialog object serves a single
// opening.
void EmparejamientoDialog::hideEvent(QHideEvent* e) {
    DialogCard::hideEvent(e);
    // Hidden by its host: closed, whichever way. Codes stop here, the stored session stays.
    if (e->spontaneous() || !m_iniciado || m_cerrado) return;
    m_cerrado = true;
    lanzar(m_reverb->desconectar(), objectName());
}

// Exactly one of the four contents is visible: an error wins over the rest, without a token the
// spinner shows, and with one the paired flag decides between the two views. After a failed
// connection, for instance, the token is still set but only the error text shows.
void EmparejamientoDialog::render() {
    const bool conError = m_error.has_value();
    m_textoError->setVisible(conError);
    m_textoError->setText(m_error.value_or(QString()));
    m_cargando->setVisible(!conError && !m_pairingToken);
    m_vistaEmparejado->setVisible(!conError && m_pairingToken && m_emparejado);
    m_vistaNueva->setVisible(!conError && m_pairingToken && !m_emparejado);
    // Only a new session has a code to scan: with the token "abc" the QR holds "quimra-pos:abc".
    // When the stored session was paired again, the code is emptied.
    m_qr->setTexto(m_pairingToken && !m_emparejado ? payloadDeEmparejamiento(*m_pairingToken) : QString());
    renderExtra(!conError && m_pairingToken);
}

void EmparejamientoDialog::mostrarError(const QString& texto) {
    m_error = m_prefijoDeError + texto;
    render();
}

// This device's pairing session, then the realtime client connected to it; nothing shows once it closed.
void EmparejamientoDialog::iniciar() {
    const auto fallar = [this](const QString& error) {
        if (!m_cerrado) mostrarError(error);
    };
    m_guardia->alTerminar(
        m_ref.read(emparejamientoRepositoryProvider).iniciar(),
        [this, fallar](const InicioDeEmparejamiento& inicio) {
            if (m_cerrado) return;  // closed meanwhile: no connection
            // The session is stored and drawn before the connection is requested, so the code can
            // be scanned while the client is still connecting.
            m_pairingToken = inicio.pairingToken;
            m_emparejado = inicio.emparejado;
            render();
            // Connection errors after the start are the client's to log and retry; only a failure to start it shows.
            const auto alCodigo = [this](const QString& codigo) { alRecibirCodigo(codigo); };
            m_guardia->alTerminar(
                m_reverb->conectarASesion(m_guardia->mientrasAbierta(alCodigo), inicio.sesionId, inicio.tokenDeUsuario),
                [] {}, fallar);
        },
        fallar);
}

// Runs three steps in sequence: forget the stored session, disconnect the client, then reset the
// fields and start again. The button is disabled at once so that a second click can't begin a
// parallel chain, and both the success and the failure path enable it again. If forgetting fails,
// the client is left connected and only the error is shown.
void EmparejamientoDialog::usarOtroCelular() {
    m_botonOtroCelular->setEnabled(false);
    auto volverAlBoton = [this](const QString& error) {
        m_botonOtroCelular->setEnabled(true);
        if (!m_cerrado) mostrarError(error);
    };
    m_guardia->alTerminar(
        m_ref.read(emparejamientoRepositoryProvider).olvidar(),
        [this, volverAlBoton] {
            m_guardia->alTerminar(
                m_reverb->desconectar(),
                [this] {
                    m_botonOtroCelular->setEnabled(true);
                    if (m_cerrado) return;
                    // With neither token nor error, render() returns to the spinner until
                    // iniciar() gets its answer. alOlvidarSesion() runs before it, so
                    // renderExtra() finds the subclass's data already dropped.
                    m_pairingToken.reset();
                    m_emparejado = false;
                    alOlvidarSesion();
                    m_error.reset();
                    render();
                    iniciar();
                },
                volverAlBoton);
        },
        volverAlBoton);
}
