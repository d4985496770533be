/*
 * Shows the state of the cash register and runs its three operations: opening, recording a
 * movement and closing. The controller's state drives the page: each new value reaches render,
 * which picks the page without a register or the one with its summary. Every operation has two
 * stages, a dialog that yields an answer or none, and then a request to the controller during
 * which the screen is marked busy. The user's permissions decide which buttons are visible, and
 * the busy mark whether they are enabled.
 */
#include "screens/caja/caja_screen.h"

#include "core/formato/dinero.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/caja_providers.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/cerrar_caja_dialog.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/secciones.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoDeCaja = 720;

// One row of the summary as data. The pointer to member says which amount of the summary the row
// shows, so one loop builds the rows and another fills them without naming each total.
struct FilaDeResumen {
    const char* nombre;
    const char* etiqueta;
    qint64 CajaResumenModel::*valor;
    bool total;  // bold 16 instead of regular 14
};
// A divider follows the fourth row.
constexpr FilaDeResumen kFilas[] = {
    {"monto_inicial", "Monto inicial", &CajaResumenModel::montoInicial, false},
    {"ventas", "Ventas", &CajaResumenModel::ventas, false},
    {"ingresos", "Ingresos", &CajaResumenModel::ingresos, false},
    {"retiros", "Retiros", &CajaResumenModel::retiros, false},
    {"total_efectivo", "Total efectivo", &CajaResumenModel::totalEfectivo, true},
    {"total_tarjeta", "Total tarjeta", &CajaResumenModel::totalTarjeta, true},
    {"total_transferencia", "Total transferencia", &CajaResumenModel::totalTransferencia, true},
    {"total_mercado_pago", "Total Mercado Pago", &CajaResumenModel::totalMercadoPago, true},
    {"total_cuenta_corriente", "Total cuenta corriente", &CajaResumenModel::totalCuentaCorriente, true},
};

// A text in the card's own text colour, without a theme role (the summary rows, the closing's lines).
QLabel* etiqueta(const QString& texto, const char* nombre, Texto estilo, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(AppFonts::estilo(estilo));
    return l;
}

QPushButton* boton(const QString& texto, const char* nombre, const char* variante, const QString& icono, C colorIcono,
                   QWidget* padre) {
    // The icon's colour is resolved once, here, from the theme of the new button. With an empty
    // icon name the button keeps its text only and colorIcono goes unused.
    auto* b = botonDeVariante(texto, variante, nombre, padre);
    if (!icono.isEmpty()) b->setIcon(iconoMaterial(icono, AppTheme::color(b, colorIcono), 20));
    return b;
}

// The signed difference of a closing and its role: even, missing or more than expected.
R rolDeDiferencia(qint64 diferencia) {
    return diferencia == 0 ? R::textoDeExito : diferencia < 0 ? R::textoDeError : R::textoDeAdvertencia;
}

QLabel* lineaDeResultado(const QString& texto, const char* nombre, QWidget* padre) {
    auto* l = etiqueta(texto, nombre, Texto::lectura, padre);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// Builds the card that tells how a closing ended, in three forms: closed offline, closed with
// nothing known but the declared amount, and closed with the calculated figures. The card has no
// parent when it is returned, so the caller must hand it to a host.
DialogCard* CajaScreen::resultadoDeCierre(const CajaModel& caja) {
    auto* card = new DialogCard;
    card->setObjectName(QStringLiteral("resultadoCierre"));
    auto* contenido = new QWidget(card);
    contenido->setMinimumWidth(320);
    contenido->setMaximumWidth(440);
    auto* col = columnaSinMargenes(contenido, Espacio::xs);
    const QString declarado = QStringLiteral("Declarado: ") + pesosPlano(caja.montoFinalDeclarado.value_or(0));
    // Asked first, because a closing still waiting to be sent has no figures from the server to
    // show, whatever the other fields hold.
    if (caja.pendienteSync) {
        card->setTitle(QStringLiteral("Caja cerrada sin conexión"));
        col->addWidget(lineaDeResultado(
            declarado + QLatin1Char('\n') +
                QStringLiteral("El total calculado y la diferencia se van a ver una vez que sincronice."),
            "texto", contenido));
    } else if (!caja.montoFinalCalculado && !caja.resumen) {
        // A closing found applied by an earlier send whose register could not be read back: only what is known.
        card->setTitle(QStringLiteral("Caja cerrada"));
        col->addWidget(lineaDeResultado(declarado, "declarado", contenido));
    } else {
        card->setTitle(QStringLiteral("Caja cerrada"));
        col->addWidget(lineaDeResultado(
            QStringLiteral("Calculado: ") + pesosPlano(caja.montoFinalCalculado.value_or(0)), "calculado", contenido));
        col->addWidget(lineaDeResultado(declarado, "declarado", contenido));
        // The summary may be missing although the calculated amount is there, so its lines are
        // added apart from the others.
        if (const auto& r = caja.resumen) {
            col->addSpacing(Espacio::s);
            col->addWidget(
                lineaDeResultado(QStringLiteral("Tarjeta: ") + pesosPlano(r->totalTarjeta), "tarjeta", contenido));
            // Transfers and Mercado Pago get a line only when they are not 0, while card and
            // customer account are listed even at 0.
            if (r->totalTransferencia != 0)
                col->addWidget(lineaDeResultado(QStringLiteral("Transferencia: ") + pesosPlano(r->totalTransferencia),
                                                "transferencia", contenido));
            if (r->totalMercadoPago != 0)
                col->addWidget(lineaDeResultado(QStringLiteral("Mercado Pago: ") + pesosPlano(r->totalMercadoPago),
                                                "mercadoPago", contenido));
            col->addWidget(lineaDeResultado(QStringLiteral("Cuenta corriente: ") + pesosPlano(r->totalCuentaCorriente),
                                            "cuentaCorriente", contenido));
        }
        col->addSpacing(Espacio::s);
        const qint64 d = caja.diferencia.value_or(0);
        // The word carries the sign, so the amount is shown positive: a difference of -1500 gives
        // "Faltan" with 1500, and one of 1500 gives "Sobran" with the same figure.
        const QString texto = d == 0  ? QStringLiteral("La caja cerró sin diferencia.")
                              : d < 0 ? QStringLiteral("Faltan ") + pesosPlano(-d)
                                      : QStringLiteral("Sobran ") + pesosPlano(d);
        col->addWidget(
            etiquetaDeTema(texto, AppFonts::estilo(Texto::lecturaFuerte), rolDeDiferencia(d), contenido, "diferencia"));
    }
    card->body()->addWidget(contenido);
    card->addAction(QStringLiteral("Aceptar"));
    return card;
}

// Builds every widget before it watches any provider, since the callbacks of the watches write to
// the buttons, labels and pages made here. The nesting goes from the frame to the refreshable
// area, then the loading pane, then the stack with the two pages.
CajaScreen::CajaScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("CajaScreen"));
    construirMarco();
    m_sinCaja = construirSinCaja();
    m_conCaja = new QWidget;
    auto* centro = new ColumnaCentrada(kAnchoDeCaja, m_conCaja);
    centro->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    centro->setWidget(construirConCaja());

    m_estados = new QStackedWidget;
    m_estados->addWidget(m_sinCaja);
    m_estados->addWidget(m_conCaja);
    // The pane wraps both pages, so its loading and error states stand in for the whole body and
    // not for one page.
    m_pane = new AsyncPane(m_estados);
    m_pane->setTextoDeError(QStringLiteral("No pudimos cargar el estado de la caja."));
    // Pulling down returns the controller's refresh task to the area, which can thus follow it to
    // its end.
    m_area = new AreaRefrescable([this] { return controlador().refresh(); });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
    m_marco->setCuerpo(m_area);

    connect(this, &Screen::ocupadoChanged, this, &CajaScreen::alCambiarOcupado);
    // The user is kept because the permissions are worked out from m_usuario, here at each change
    // of user.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_usuario = u;
        aplicarPermisos();
    });
    m_pane->watch(m_ref, cajaControllerProvider, [this](const std::optional<CajaModel>& c) { render(c); });
}

// The frame with its band actions: the devices and the history of registers.
void CajaScreen::construirMarco() {
    m_marco = new AppScaffold(this, QStringLiteral("Caja"), AppSection::caja);
    m_dispositivos = botonDeBarra(QStringLiteral("devices"), QStringLiteral("Dispositivos"), "dispositivos",
                                  C::sobreColor, this, this, std::nullopt);
    m_historial = botonDeBarra(QStringLiteral("history"), QStringLiteral("Historial"), "historial", C::sobreColor, this,
                               this, std::nullopt);
    // The devices page is opened with a callback that refreshes the register, so that what was
    // done there shows up here; the history page is opened without one.
    connect(m_dispositivos, &QToolButton::clicked, this, [this] {
        abrirYRecargar(this, crearPagina(Pantalla::dispositivos), [this] { lanzar(controlador().refresh()); });
    });
    connect(m_historial, &QToolButton::clicked, this, [this] { abrir<CajaHistorialScreen>(this); });
    m_marco->agregarAccion(m_dispositivos);
    m_marco->agregarAccion(m_historial);
}

// The page without an open register: an icon, the notice and "Abrir caja".
QWidget* CajaScreen::construirSinCaja() {
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(Espacio::xxl, Espacio::espacio(12), Espacio::xxl, Espacio::xxl);
    col->setSpacing(0);
    // The free height is shared 1 to 2 with the stretch at the end: of 300 spare pixels, 100 go
    // above the icon and 200 below the button, which keeps the group over the middle.
    col->addStretch(1);
    auto* icono = new QLabel(pagina);
    icono->setObjectName(QStringLiteral("iconoSinCaja"));
    icono->setPixmap(pixmapMaterial(QStringLiteral("point_of_sale"), AppTheme::color(this, C::textoSecundario), 72,
                                    devicePixelRatioF()));
    col->addWidget(icono, 0, Qt::AlignHCenter);
    col->addSpacing(Espacio::l);
    auto* texto = etiquetaDeTema(QStringLiteral("No hay una caja abierta."), AppFonts::estilo(Texto::destacado),
                                 R::textoSecundario, pagina, "sinCaja");
    texto->setAlignment(Qt::AlignCenter);
    col->addWidget(texto);
    col->addSpacing(Espacio::xxl);
    // The icon name is empty, so the colour passed after it has no effect.
    m_abrir = boton(QStringLiteral("Abrir caja"), "abrirCaja", "relleno", QString(), C::sobreColor, pagina);
    connect(m_abrir, &QPushButton::clicked, this, &CajaScreen::abrirCaja);
    col->addWidget(m_abrir, 0, Qt::AlignHCenter);
    col->addStretch(2);
    return pagina;
}

// The page of an open register: the offline notice, the summary card and the actions.
QWidget* CajaScreen::construirConCaja() {
    auto* columna = new QWidget;
    auto* col = columnaSinMargenes(columna);

    col->addWidget(construirAvisoSinConexion(columna));
    col->addSpacing(Espacio::m);
    col->addWidget(construirResumen(columna));
    col->addSpacing(Espacio::l);

    m_registrarMovimiento = boton(QStringLiteral("Registrar movimiento"), "registrarMovimiento", "contorno",
                                  QStringLiteral("swap_vert"), C::primario, columna);
    connect(m_registrarMovimiento, &QPushButton::clicked, this, &CajaScreen::registrarMovimiento);
    col->addWidget(m_registrarMovimiento);
    col->addSpacing(Espacio::m);
    m_cerrarCaja =
        boton(QStringLiteral("Cerrar caja"), "cerrarCaja", "relleno", QStringLiteral("lock"), C::sobreColor, columna);
    // The register is read at the moment of the click, not when the button is built, and a click
    // with none open does nothing.
    connect(m_cerrarCaja, &QPushButton::clicked, this, [this] {
        if (m_caja) cerrarCaja(*m_caja);
    });
    col->addWidget(m_cerrarCaja);
    col->addStretch(1);
    return columna;
}

// The notice shown while the open register has not reached the server.
QFrame* CajaScreen::construirAvisoSinConexion(QWidget* padre) {
    auto* aviso = new QFrame(padre);
    aviso->setObjectName(QStringLiteral("avisoSinConexion"));
    AppTheme::aplicarRol(aviso, R::avisoSinConexion);
    auto* filaAviso = new QHBoxLayout(aviso);
    filaAviso->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    filaAviso->setSpacing(Espacio::m);
    auto* iconoAviso = new QLabel(aviso);
    iconoAviso->setPixmap(
        pixmapMaterial(QStringLiteral("sync_problem"), AppTheme::color(this, C::advertencia), 24, devicePixelRatioF()));
    filaAviso->addWidget(iconoAviso);
    auto* textoAviso = etiquetaDeTema(QStringLiteral("Caja abierta sin conexión — se sincroniza sola."),
                                      AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, aviso, "texto");
    textoAviso->setWordWrap(true);
    filaAviso->addWidget(textoAviso, 1);
    // Kept so that renderResumen can show or hide the notice as the pending state changes.
    m_avisoSinConexion = aviso;
    return aviso;
}

// The summary card: one row per total, a divider after the fourth.
QFrame* CajaScreen::construirResumen(QWidget* padre) {
    auto* tarjeta = new QFrame(padre);
    tarjeta->setObjectName(QStringLiteral("tarjetaResumen"));
    tarjeta->setProperty("tarjeta", true);
    auto* colTarjeta = new QVBoxLayout(tarjeta);
    colTarjeta->setContentsMargins(Espacio::xl, Espacio::l, Espacio::xl, Espacio::l);
    colTarjeta->setSpacing(10);
    m_tituloResumen = etiquetaDeTema(QStringLiteral("Resumen"), AppFonts::estilo(Texto::subtitulo), R::titulo, tarjeta,
                                     "tituloResumen");
    colTarjeta->addWidget(m_tituloResumen);
    colTarjeta->addWidget(divisorDeFilas(tarjeta));
    m_sinResumen = etiquetaDeTema(QStringLiteral("Sin conexión: el resumen se actualiza al sincronizar."),
                                  AppFonts::estilo(Texto::cuerpo), R::textoSecundario, tarjeta, "sinResumen");
    m_sinResumen->setWordWrap(true);
    colTarjeta->addWidget(m_sinResumen);
    m_filas = new QWidget(tarjeta);
    auto* colFilas = columnaSinMargenes(m_filas, Espacio::s);
    // The index ties the three together: row i of kFilas, its amount label m_montos[i] and the
    // value written there later by renderResumen. A new row in kFilas therefore needs room in
    // m_montos.
    for (size_t i = 0; i < std::size(kFilas); ++i) {
        const FilaDeResumen& f = kFilas[i];
        auto* fila = new QWidget(m_filas);
        fila->setObjectName(QString::fromLatin1(f.nombre));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        const Texto estilo = f.total ? Texto::destacadoFuerte : Texto::cuerpo;
        // The stretch gives the name all the spare width and pushes the amount to the right edge.
        h->addWidget(etiqueta(QString::fromUtf8(f.etiqueta), "etiqueta", estilo, fila), 1);
        // The amount starts empty and is filled when a summary arrives.
        m_montos[i] = etiqueta(QString(), "monto", estilo, fila);
        m_montos[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(m_montos[i]);
        colFilas->addWidget(fila);
        // Index 3 is "Retiros", so the divider falls between the movements of the register and the
        // totals by means of payment. Adding or moving a row above it means changing this number.
        if (i == 3) colFilas->addWidget(divisorDeFilas(m_filas));
    }
    colTarjeta->addWidget(m_filas);
    return tarjeta;
}

// Read from the provider at each use, so the screen keeps no reference of its own to the
// controller.
CajaController& CajaScreen::controlador() { return m_ref.read(cajaControllerProvider.notifier()); }

void CajaScreen::render(const std::optional<CajaModel>& caja) {
    // A closed register counts as none. After a closing the page without a register comes up, and
    // m_caja, which the close button relies on, becomes empty.
    m_caja = caja && caja->estaAbierta() ? caja : std::nullopt;
    if (!m_caja) {
        m_estados->setCurrentWidget(m_sinCaja);
        return;
    }
    // The summary is filled before its page is brought forward, so that the figures of an earlier
    // register are not seen.
    renderResumen(*m_caja);
    m_estados->setCurrentWidget(m_conCaja);
}

void CajaScreen::renderResumen(const CajaModel& caja) {
    m_avisoSinConexion->setVisible(caja.pendienteSync);
    const bool conNombre = caja.nombreDispositivo && !caja.nombreDispositivo->isEmpty();
    m_tituloResumen->setText(conNombre ? QStringLiteral("Resumen — ") + *caja.nombreDispositivo
                                       : QStringLiteral("Resumen"));
    // Exactly one of the two shows: the rows when there is a summary, the notice in their place
    // when there is none.
    m_sinResumen->setVisible(!caja.resumen);
    m_filas->setVisible(caja.resumen.has_value());
    // Without a summary the labels keep their old amounts, which is harmless to the reader because
    // the widget that holds them was just hidden.
    if (caja.resumen)
        for (size_t i = 0; i < std::size(kFilas); ++i)
            m_montos[i]->setText(pesosPlano((*caja.resumen).*kFilas[i].valor));
}

void CajaScreen::aplicarPermisos() {
    // Without a user the devices button is hidden. This one asks for the role itself, while the
    // others ask for a permission.
    m_dispositivos->setVisible(m_usuario && m_usuario->hasRole(UserModel::kRolAdminComercio));
    m_abrir->setVisible(puede(m_usuario, Permiso::abrirCaja));
    m_registrarMovimiento->setVisible(puede(m_usuario, Permiso::actualizarCaja));
    m_cerrarCaja->setVisible(puede(m_usuario, Permiso::actualizarCaja));
    // Brings the enabled state up to date as well, so both aspects of the buttons agree after a
    // change of user.
    alCambiarOcupado();
}

void CajaScreen::alCambiarOcupado() {
    // Only enabling is touched here, never visibility, so the end of a request cannot bring back a
    // button the permissions hide. Disabling all three keeps a second operation from being started
    // while one is running.
    for (QPushButton* b : {m_abrir, m_registrarMovimiento, m_cerrarCaja}) b->setEnabled(!ocupado());
}

void CajaScreen::abrirCaja() {
    alTerminar(AbrirCajaDialog::mostrar(this, m_ref.read(cajaRepositoryProvider)),
               [this](const std::optional<AperturaDeCaja>& apertura) {
                   // No answer means the dialog was cancelled, and nothing is sent. Otherwise the
                   // busy mark is taken as the request is launched and held by the success
                   // callback, which has no other task: the new register arrives through the
                   // watched provider. A failure ends in the snack.
                   if (!apertura) return;
                   // The name reaches the backend through the secure store, where the dialog left it.
                   alTerminar(
                       controlador().abrir(apertura->montoInicial), [ocupado = marcarOcupado()] {},
                       [this](const std::exception_ptr& e) { mostrarError(e); });
               });
}

// Same two stages as abrirCaja. The movement changes the figures, and these also come back through
// the watched provider, so success needs no code here.
void CajaScreen::registrarMovimiento() {
    alTerminar(MovimientoDialog::mostrar(this), [this](const std::optional<MovimientoDeCaja>& m) {
        if (!m) return;
        alTerminar(
            controlador().registrarMovimiento(m->monto, m->nota, m->tipo), [ocupado = marcarOcupado()] {},
            [this](const std::exception_ptr& e) { mostrarError(e); });
    });
}

void CajaScreen::cerrarCaja(const CajaModel& caja) {
    // The dialog receives the summary, which may be absent for a register opened offline, and
    // answers with the counted amount.
    alTerminar(CerrarCajaDialog::mostrar(this, caja.resumen), [this](const std::optional<qint64>& contado) {
        if (!contado) return;
        // Here success does have work: the result is taken from the register the controller
        // returns, because render drops a closed one from m_caja and its figures could not be read
        // from there.
        alTerminar(
            controlador().cerrar(*contado),
            [this, ocupado = marcarOcupado()](const CajaModel& cerrada) { mostrarResultadoCierre(cerrada); },
            [this](const std::exception_ptr& e) { mostrarError(e); });
    });
}

void CajaScreen::mostrarResultadoCierre(const CajaModel& caja) {
    // The host is checked before the card is built: without one there would be nobody to take the
    // card, which has no parent. The :: below picks the global lanzar, the one that takes a name
    // along with the task.
    DialogHost* host = dialogos();
    if (!host) return;
    ::lanzar(host->mostrar(resultadoDeCierre(caja)), QStringLiteral("CajaScreen"));
}

// The single way out for failed requests: the exception is turned into a message for the user and
// shown in the snack, and the page stays as it was.
void CajaScreen::mostrarError(const std::exception_ptr& error) { mostrarSnack(mensajeDeFalloDeSolicitud(error)); }
