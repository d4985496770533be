#include "screens/articulos/remote_scan_dialog.h"

#include "core/async/lanzar.h"
#include "core/navigation/screen.h"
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
#include "screens/comun/emparejamiento.h"
#include "services/reverb_client.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoEscaneo = 320;
constexpr int kIconoTelefono = 48;

QVBoxLayout* columnaDeEscaneo(QWidget* w, int margen = 0) {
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

RemoteScanDialog::RemoteScanDialog(QWidget* parent)
    : DialogCard(parent),
      m_ref(this),
      m_reverb(m_ref.read(fabricaDeReverbClientProvider)(m_ref.read(temporizadoresProvider))) {
    setObjectName(QStringLiteral("RemoteScanDialog"));
    setTitle(QStringLiteral("Escanear con el celular"));

    m_vista = new Screen(this);
    m_vista->setFixedWidth(kAnchoEscaneo);
    auto* col = columnaDeEscaneo(m_vista);
    body()->addWidget(m_vista);

    m_textoError = etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoDeError, m_vista, "errorEscaneo");
    m_textoError->setWordWrap(true);
    col->addWidget(m_textoError);

    m_cargando = new QWidget(m_vista);
    columnaDeEscaneo(m_cargando, Espacio::xxl)->addWidget(new Spinner(36, m_cargando), 0, Qt::AlignCenter);
    col->addWidget(m_cargando);
    col->addWidget(construirVistaEmparejado());
    col->addWidget(construirVistaNueva());

    addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("cancelar"));
    render();
}

RemoteScanDialog::~RemoteScanDialog() = default;

// The stored session was paired again: the phone scans straight away; "Usar otro celular" starts over.
QWidget* RemoteScanDialog::construirVistaEmparejado() {
    m_vistaEmparejado = new QWidget(m_vista);
    m_vistaEmparejado->setObjectName(QStringLiteral("vistaEmparejado"));
    auto* col = columnaDeEscaneo(m_vistaEmparejado);
    auto* telefono = new QLabel(m_vistaEmparejado);
    telefono->setPixmap(pixmapMaterial(QStringLiteral("phone_android"), AppTheme::color(this, C::exito), kIconoTelefono,
                                       devicePixelRatioF()));
    telefono->setAlignment(Qt::AlignCenter);
    col->addWidget(telefono);
    col->addSpacing(Espacio::s);
    col->addWidget(textoCentrado(QStringLiteral("Celular ya emparejado — escaneá el código de barras."), R::textoPrincipal,
                                 m_vistaEmparejado));
    col->addSpacing(Espacio::s);
    col->addWidget(new Spinner(24, m_vistaEmparejado), 0, Qt::AlignCenter);
    col->addSpacing(Espacio::s);
    m_botonOtroCelular = botonDeVariante(QStringLiteral("Usar otro celular"), "texto", "usarOtroCelular", m_vistaEmparejado);
    connect(m_botonOtroCelular, &QPushButton::clicked, this, [this] { usarOtroCelular(); });
    col->addWidget(m_botonOtroCelular, 0, Qt::AlignCenter);
    return m_vistaEmparejado;
}

// A new session: the code the phone scans first.
QWidget* RemoteScanDialog::construirVistaNueva() {
    m_vistaNueva = new QWidget(m_vista);
    m_vistaNueva->setObjectName(QStringLiteral("vistaNueva"));
    auto* col = columnaDeEscaneo(m_vistaNueva);
    auto* escanea = etiquetaDeTema(QStringLiteral("Escaneá este código con la app en tu celular:"),
                                   AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_vistaNueva);
    escanea->setWordWrap(true);
    col->addWidget(escanea);
    col->addSpacing(Espacio::l);
    m_qr = new QrWidget(220, 10, m_vistaNueva);
    m_qr->setObjectName(QStringLiteral("qr"));
    col->addWidget(m_qr, 0, Qt::AlignCenter);
    col->addSpacing(Espacio::l);
    col->addWidget(textoCentrado(QStringLiteral("Después escaneá el código de barras del producto — se completa solo. "
                                                "Queda emparejado para todo el día."),
                                 R::textoSecundario, m_vistaNueva));
    return m_vistaNueva;
}

void RemoteScanDialog::showEvent(QShowEvent* e) {
    DialogCard::showEvent(e);
    if (m_iniciado || e->spontaneous()) return;
    m_iniciado = true;
    iniciar();
}

void RemoteScanDialog::hideEvent(QHideEvent* e) {
    DialogCard::hideEvent(e);
    // Hidden by its host: closed, whichever way. The stored session stays.
    if (e->spontaneous() || !m_iniciado || m_cerrado) return;
    m_cerrado = true;
    lanzar(m_reverb->desconectar(), QStringLiteral("RemoteScanDialog"));
}

void RemoteScanDialog::render() {
    const bool conError = m_error.has_value();
    m_textoError->setVisible(conError);
    m_textoError->setText(m_error.value_or(QString()));
    m_cargando->setVisible(!conError && !m_pairingToken);
    m_vistaEmparejado->setVisible(!conError && m_pairingToken && m_emparejado);
    m_vistaNueva->setVisible(!conError && m_pairingToken && !m_emparejado);
    m_qr->setTexto(m_pairingToken && !m_emparejado ? payloadDeEmparejamiento(*m_pairingToken) : QString());
}

void RemoteScanDialog::mostrarError(const QString& texto) {
    m_error = kPrefijoError + texto;
    render();
}

void RemoteScanDialog::iniciar() {
    iniciarEmparejamiento(
        m_vista, m_ref, *m_reverb, [this] { return m_cerrado; },
        [this](const InicioDeEmparejamiento& inicio) {
            m_pairingToken = inicio.pairingToken;
            m_emparejado = inicio.emparejado;
            render();
        },
        [this](const QString& codigo) { onCodigo(codigo); }, [this](const QString& error) { mostrarError(error); });
}

void RemoteScanDialog::onCodigo(const QString& codigo) {
    if (m_cerrado || m_codigoTomado) return;
    m_codigoTomado = true;
    cerrar(QVariant(codigo));
}

void RemoteScanDialog::usarOtroCelular() {
    m_botonOtroCelular->setEnabled(false);
    auto volverAlBoton = [this](const QString& error) {
        m_botonOtroCelular->setEnabled(true);
        if (!m_cerrado) mostrarError(error);
    };
    m_vista->alTerminar(
        m_ref.read(emparejamientoRepositoryProvider).olvidar(),
        [this, volverAlBoton] {
            m_vista->alTerminar(
                m_reverb->desconectar(),
                [this] {
                    m_botonOtroCelular->setEnabled(true);
                    if (m_cerrado) return;
                    m_pairingToken.reset();
                    m_emparejado = false;
                    m_error.reset();
                    render();
                    iniciar();
                },
                volverAlBoton);
        },
        volverAlBoton);
}
