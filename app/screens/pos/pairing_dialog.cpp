#include "screens/pos/pairing_dialog.h"

#include "controllers/cart_controller.h"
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
#include "providers/articulos_providers.h"
#include "providers/auth_providers.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "providers/sesiones_pos_providers.h"
#include "screens/comun/emparejamiento.h"
#include "services/reverb_client.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoEmparejamiento = 320;
const QString kPrefijoError = QStringLiteral("No pudimos iniciar el emparejamiento: ");

QVBoxLayout* columnaConMargen(QWidget* w, int margen = 0) {
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(margen, margen, margen, margen);
    col->setSpacing(0);
    return col;
}

}  // namespace

PairingDialog::PairingDialog(QWidget* parent)
    : DialogCard(parent),
      m_ref(this),
      m_reverb(m_ref.read(fabricaDeReverbClientProvider)(m_ref.read(temporizadoresProvider))) {
    setObjectName(QStringLiteral("PairingDialog"));
    setTitle(QStringLiteral("Emparejar celular"));

    m_vista = new Screen(this);
    m_vista->setFixedWidth(kAnchoEmparejamiento);
    auto* col = columnaConMargen(m_vista);
    body()->addWidget(m_vista);

    m_textoError = etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo),
                                  R::textoDeError, m_vista, "errorEmparejamiento");
    m_textoError->setWordWrap(true);
    col->addWidget(m_textoError);

    m_cargando = new QWidget(m_vista);
    columnaConMargen(m_cargando, Espacio::xxl)->addWidget(new Spinner(36, m_cargando), 0, Qt::AlignCenter);
    col->addWidget(m_cargando);

    col->addWidget(construirVistaEmparejado());
    col->addWidget(construirVistaNueva());
    col->addWidget(construirVistaRegistro());

    addAction(QStringLiteral("Listo"))->setObjectName(QStringLiteral("listo"));

    render();
}

// A phone already paired: scanning adds to the cart; "Usar otro celular" starts over.
QWidget* PairingDialog::construirVistaEmparejado() {
    m_vistaEmparejado = new QWidget(m_vista);
    m_vistaEmparejado->setObjectName(QStringLiteral("vistaEmparejado"));
    auto* colPar = columnaConMargen(m_vistaEmparejado);
    auto* telefono = new QLabel(m_vistaEmparejado);
    telefono->setPixmap(pixmapMaterial(QStringLiteral("phone_android"), AppTheme::color(this, C::exito), 48,
                                       devicePixelRatioF()));
    telefono->setAlignment(Qt::AlignCenter);
    colPar->addWidget(telefono);
    colPar->addSpacing(Espacio::s);
    auto* emparejado = etiquetaDeTema(QStringLiteral("Celular ya emparejado — escaneá y se agrega solo al carrito."),
                                      AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_vistaEmparejado);
    emparejado->setWordWrap(true);
    emparejado->setAlignment(Qt::AlignCenter);
    colPar->addWidget(emparejado);
    colPar->addSpacing(Espacio::s);
    m_botonOtroCelular =
        botonDeVariante(QStringLiteral("Usar otro celular"), "contorno", "usarOtroCelular", m_vistaEmparejado);
    connect(m_botonOtroCelular, &QPushButton::clicked, this, [this] { usarOtroCelular(); });
    colPar->addWidget(m_botonOtroCelular, 0, Qt::AlignCenter);
    return m_vistaEmparejado;
}

// A new pairing: the code to scan with the phone.
QWidget* PairingDialog::construirVistaNueva() {
    m_vistaNueva = new QWidget(m_vista);
    m_vistaNueva->setObjectName(QStringLiteral("vistaNueva"));
    auto* colNueva = columnaConMargen(m_vistaNueva);
    auto* escanea = etiquetaDeTema(QStringLiteral("Escaneá este código con la app en tu celular:"),
                                   AppFonts::estilo(Texto::cuerpo),
                                   R::textoPrincipal, m_vistaNueva);
    escanea->setWordWrap(true);
    colNueva->addWidget(escanea);
    colNueva->addSpacing(Espacio::l);
    m_qr = new QrWidget(220, 10, m_vistaNueva);
    m_qr->setObjectName(QStringLiteral("qr"));
    colNueva->addWidget(m_qr, 0, Qt::AlignCenter);
    colNueva->addSpacing(Espacio::l);
    auto* todoElDia = etiquetaDeTema(QStringLiteral("Queda emparejado para todo el día — no hace falta volver a escanear."),
                                     AppFonts::estilo(Texto::cuerpo), R::textoSecundario, m_vistaNueva);
    todoElDia->setWordWrap(true);
    todoElDia->setAlignment(Qt::AlignCenter);
    colNueva->addWidget(todoElDia);
    return m_vistaNueva;
}

// The register of what the phone sent, one line per entry.
QWidget* PairingDialog::construirVistaRegistro() {
    m_vistaRegistro = new QWidget(m_vista);
    auto* colReg = columnaConMargen(m_vistaRegistro);
    colReg->addSpacing(Espacio::m);
    auto* divisor = new QFrame(m_vistaRegistro);
    divisor->setProperty("divisor", true);
    colReg->addWidget(divisor);
    colReg->addSpacing(Espacio::m);
    m_lista = new QListWidget(m_vistaRegistro);
    m_lista->setObjectName(QStringLiteral("registro"));
    m_lista->setFixedHeight(120);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setFocusPolicy(Qt::NoFocus);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // one line per entry, cut at the end
    m_lista->setTextElideMode(Qt::ElideRight);
    colReg->addWidget(m_lista);
    return m_vistaRegistro;
}

PairingDialog::~PairingDialog() = default;

void PairingDialog::showEvent(QShowEvent* e) {
    DialogCard::showEvent(e);
    if (m_iniciado || e->spontaneous()) return;
    m_iniciado = true;
    iniciar();
}

void PairingDialog::hideEvent(QHideEvent* e) {
    DialogCard::hideEvent(e);
    // Hidden by its host: the dialog closed. Codes stop here, the stored session stays.
    if (e->spontaneous() || !m_iniciado || m_cerrado) return;
    m_cerrado = true;
    lanzar(m_reverb->desconectar(), QStringLiteral("PairingDialog"));
}

void PairingDialog::render() {
    const bool conError = m_error.has_value();
    m_textoError->setVisible(conError);
    m_textoError->setText(m_error.value_or(QString()));
    m_cargando->setVisible(!conError && !m_pairingToken);
    m_vistaEmparejado->setVisible(!conError && m_pairingToken && m_emparejado);
    m_vistaNueva->setVisible(!conError && m_pairingToken && !m_emparejado);
    m_qr->setTexto(m_pairingToken && !m_emparejado ? payloadDeEmparejamiento(*m_pairingToken) : QString());
    m_vistaRegistro->setVisible(!conError && m_pairingToken && !m_registro.isEmpty());
}

void PairingDialog::mostrarError(const QString& texto) {
    m_error = kPrefijoError + texto;
    render();
}

void PairingDialog::iniciar() {
    iniciarEmparejamiento(
        m_vista, m_ref, *m_reverb, [this] { return m_cerrado; },
        [this](const InicioDeEmparejamiento& inicio) {
            m_pairingToken = inicio.pairingToken;
            m_emparejado = inicio.emparejado;
            render();
        },
        [this](const QString& codigo) { onCodigoEscaneado(codigo); }, [this](const QString& error) { mostrarError(error); });
}

void PairingDialog::onCodigoEscaneado(const QString& codigo) {
    if (m_cerrado) return;
    // Each code on its own: its line and its addition come when its own answer does.
    m_vista->alTerminar(
        m_ref.read(articulosRepositoryProvider).buscarPorCodigo(codigo),
        [this, codigo](const std::optional<ProductoLookupResult>& r) {
            if (m_cerrado) return;
            if (r && r->esArticuloPropio()) {
                m_ref.read(cartProvider.notifier()).agregar(*r->articulo);
                anotar(QStringLiteral("✓ ") + r->articulo->descripcion);
            } else {
                anotar(QStringLiteral("✗ ") + codigo + QStringLiteral(" — no encontrado, cargalo primero"));
            }
        },
        [this, codigo] {
            if (!m_cerrado) anotar(QStringLiteral("✗ ") + codigo + QStringLiteral(" — error al buscar"));
        });
}

void PairingDialog::anotar(const QString& linea) {
    m_registro.prepend(linea);
    m_lista->insertItem(0, linea);
    render();
}

void PairingDialog::usarOtroCelular() {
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
                    m_registro.clear();
                    m_lista->clear();
                    m_error.reset();
                    render();
                    iniciar();
                },
                volverAlBoton);
        },
        volverAlBoton);
}
