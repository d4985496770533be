/*
 * Runs a card charge on a Point terminal as a series of steps held in m_etapa, from which render()
 * derives what is visible. Showing the dialog picks a terminal, or first looks for an earlier
 * charge; iniciarCobro() creates the charge and seguirCobro() polls it until it is approved,
 * fails, or is cancelled and verified. terminar() closes with the intent's id, kSinPoint or
 * nothing, and answers arriving later are dropped by testing m_terminado. The signals
 * cobroIncierto and cobroAclarado report whether a charge may still be open on a terminal.
 */
#include "screens/pos/point_charge_dialog.h"

#include "core/navigation/guardia_de_tareas.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/mercado_pago_providers.h"
#include "repositories/mercado_pago_repository.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;
using R = AppTheme::Rol;
using C = AppTheme::Color;

// Also sets how long a charge may wait: alTick() counts these intervals, so the limit is
// kTicksHastaCancelar times this.
constexpr auto kIntervaloDeConsulta = 2s;
constexpr auto kMuestraDeAprobado = 600ms;
constexpr int kAnchoContenido = 320;

// Serves both as the filter sent with the request and as the value each returned charge is
// compared with.
const QString kEstadoEsperando = QStringLiteral("esperando");
const QString kSinTerminales = QStringLiteral("No encontramos ninguna terminal Point en tu cuenta de Mercado Pago.");
const QString kErrorTerminales = QStringLiteral("No pudimos consultar tus terminales Point.");
const QString kErrorIniciar = QStringLiteral("No pudimos iniciar el cobro en el Point.");
const QString kPagoFallido = QStringLiteral("El pago no se pudo completar en el Point.");
const QString kCobroAbierto = QStringLiteral(
    "El cobro puede seguir abierto: cancelalo en el Point antes de cerrar. Si la tarjeta ya se cobró, no vuelvas a "
    "cobrar y tocá \"Registrar sin Point\".");
const QString kModoActivado = QStringLiteral("Listo. Reiniciá el Point y volvé a tocar Cobrar.");
const QString kErrorActivar =
    QStringLiteral("No pudimos activar el modo integrado. Lo puede hacer el administrador del negocio.");

// One terminal after the other; the first failure ends the loop and reaches the caller. It runs to its end
// even when the dialog closes meanwhile: a switch already asked for is not cut short.
QCoro::Task<void> activarTodas(MercadoPagoRepository repo, QList<PointDeviceModel> terminales) {
    // The repository and the list are taken by value, so the coroutine owns them across its
    // suspensions and needs nothing from the dialog.
    for (const PointDeviceModel& t : terminales) co_await repo.activarModoIntegrado(t.id);
}

// The intent still waiting on `terminal` for `monto` among the first page of waiting charges (its Point order id
// is the intent's id): the newest, or none. A failed read reaches the caller.
QCoro::Task<std::optional<QString>> cobroEsperando(MercadoPagoRepository repo, QString terminal, qint64 monto) {
    const PaginatedResponse<PointCobroModel> pagina = co_await repo.listarCobros(kEstadoEsperando, 1, false);
    std::optional<PointCobroModel> elegido;
    for (const PointCobroModel& c : pagina.data()) {
        // State, terminal and amount must all match, and a charge without an order id is passed
        // over because it could be neither polled nor cancelled.
        if (c.estado != kEstadoEsperando || c.terminalId != terminal || c.monto != monto || !c.mpOrderId ||
            c.mpOrderId->isEmpty())
            continue;
        // The first match is taken, then replaced only by a dated one that is newer or that meets
        // an undated choice. With dates none, 10:00 and 09:00, the second wins.
        if (!elegido || (c.createdAt && (!elegido->createdAt || *c.createdAt > *elegido->createdAt))) elegido = c;
    }
    co_return elegido ? elegido->mpOrderId : std::nullopt;
}

// Cancel, whatever its outcome, then the status once more: none when it cannot be read.
QCoro::Task<std::optional<PointPaymentEstado>> cancelarYLeer(MercadoPagoRepository repo, QString dispositivoId,
                                                             QString intentId) {
    // A failed cancel does not end the coroutine: the card may have been charged or the charge
    // closed already, and only the status tells.
    try {
        co_await repo.cancelarCobro(dispositivoId, intentId);
    } catch (...) {
        // The status read below decides.
    }
    std::optional<PointPaymentEstado> estado;
    // Caught here so that an unreadable status comes out as none, a result that
    // cancelarYVerificar() handles like any other undecided one.
    try {
        estado = co_await repo.consultarEstado(intentId);
    } catch (...) {
    }
    co_return estado;
}

QLabel* icono(const QString& nombre, C color, int px, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Drawn for the parent's pixel ratio, so the icon stays sharp on a scaled screen.
    l->setPixmap(pixmapMaterial(nombre, AppTheme::color(parent, color), px, parent->devicePixelRatioF()));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

PointChargeDialog::PointChargeDialog(qint64 monto, std::optional<QString> terminalIncierta, QWidget* parent)
    : DialogCard(parent),
      m_ref(this),
      m_timers(m_ref.read(temporizadoresProvider)),
      m_monto(monto),
      m_terminalIncierta(std::move(terminalIncierta)) {
    setObjectName(QStringLiteral("PointChargeDialog"));
    setTitle(QStringLiteral("Cobrar con Point"));
    setDismissible(false);

    m_guardia = new GuardiaDeTareas(this);
    m_vista = new QWidget(this);
    m_vista->setFixedWidth(kAnchoContenido);
    auto* col = columnaSinMargenes(m_vista);
    body()->addWidget(m_vista);

    construirEtapas(col);
    construirAcciones();
    // Touches each view and button, so it can only run once both construction steps are done.
    render();
}

// One view a step, all in the dialog's column; render() shows the step's own.
void PointChargeDialog::construirEtapas(QVBoxLayout* col) {
    m_cargando = new QWidget(m_vista);
    columnaSinMargenes(m_cargando, Espacio::l)->addWidget(new Spinner(36, m_cargando), 0, Qt::AlignCenter);

    m_eligiendo = new QWidget(m_vista);
    auto* colElegir = columnaSinMargenes(m_eligiendo, Espacio::s);
    colElegir->addWidget(etiquetaDeTema(QStringLiteral("Elegí la terminal:"), AppFonts::estilo(Texto::cuerpo),
                                        R::textoPrincipal, m_eligiendo));
    // Stays empty until llenarTerminales() puts in one button per terminal.
    m_filas = new QVBoxLayout;
    m_filas->setSpacing(Espacio::xs);
    colElegir->addLayout(m_filas);

    m_activandoModo = new QWidget(m_vista);
    auto* aviso =
        etiquetaDeTema(QStringLiteral("Tu Point todavía no puede recibir cobros desde la app. Hay que activarle "
                                      "el modo integrado y después reiniciarlo."),
                       AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_activandoModo);
    aviso->setWordWrap(true);
    columnaSinMargenes(m_activandoModo, Espacio::l)->addWidget(aviso);

    m_esperando = new QWidget(m_vista);
    auto* colEsperar = columnaSinMargenes(m_esperando, Espacio::l);
    colEsperar->addWidget(new Spinner(36, m_esperando), 0, Qt::AlignCenter);
    auto* esperando = etiquetaDeTema(QStringLiteral("Esperando que el cliente pase la tarjeta en el Point..."),
                                     AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_esperando);
    colEsperar->addWidget(esperando);

    m_aprobado = new QWidget(m_vista);
    auto* colAprobado = columnaSinMargenes(m_aprobado, Espacio::l);
    colAprobado->addWidget(icono(QStringLiteral("check_circle"), C::exito, 72, m_aprobado));
    auto* aprobado = etiquetaDeTema(QStringLiteral("¡Pago aprobado!"), AppFonts::estilo(Texto::subtitulo),
                                    R::textoPrincipal, m_aprobado);
    colAprobado->addWidget(aprobado);

    m_error = new QWidget(m_vista);
    auto* colError = columnaSinMargenes(m_error, Espacio::l);
    colError->addWidget(icono(QStringLiteral("error"), C::error, 48, m_error));
    m_textoError =
        etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_error, "mensajeError");
    colError->addWidget(m_textoError);
    for (QLabel* l : {esperando, aprobado, m_textoError}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }

    for (QWidget* w : {m_cargando, m_eligiendo, m_activandoModo, m_esperando, m_aprobado, m_error}) col->addWidget(w);
}

// The buttons are created once and render() chooses which of them the current step shows.
void PointChargeDialog::construirAcciones() {
    m_botonActivar = addAction(QStringLiteral("Activar modo integrado"), [this] { activarModoIntegrado(); });
    m_botonActivar->setObjectName(QStringLiteral("activarModoIntegrado"));
    m_botonManual = addAction(QStringLiteral("Registrar sin Point"), [this] { terminar(VentaEnCurso::kSinPoint); });
    m_botonManual->setObjectName(QStringLiteral("registrarSinPoint"));
    m_botonCancelar = addAction(QStringLiteral("Cancelar"), [this] { cancelar(); });
    m_botonCancelar->setObjectName(QStringLiteral("cancelar"));
    // Shares its handler with "Cancelar": cancelar() itself tells a running charge from a step
    // that can simply be closed.
    m_botonCerrar = addAction(QStringLiteral("Cerrar"), [this] { cancelar(); });
    m_botonCerrar->setObjectName(QStringLiteral("cerrar"));
}

PointChargeDialog::~PointChargeDialog() = default;

void PointChargeDialog::showEvent(QShowEvent* e) {
    DialogCard::showEvent(e);
    // Starts the work only once. Spontaneous events come from the window system, for example when
    // a minimised window returns, and must not begin another charge.
    if (m_iniciado || e->spontaneous()) return;
    m_iniciado = true;
    if (m_terminalIncierta)
        buscarCobroAnterior();
    else
        cargarDispositivos();
}

void PointChargeDialog::irA(Etapa etapa) {
    m_etapa = etapa;
    render();
}

void PointChargeDialog::mostrarError(const QString& mensaje) {
    // Stored before the change of step, because irA() renders at once and render() reads the
    // message.
    m_mensajeError = mensaje;
    irA(Etapa::error);
}

// Sets everything from m_etapa and the flags, so it can be called after any change. In the
// approved step no button is visible, and while waiting for the card only "Cancelar" is.
void PointChargeDialog::render() {
    m_cargando->setVisible(m_etapa == Etapa::cargandoDispositivos);
    m_eligiendo->setVisible(m_etapa == Etapa::eligiendoDispositivo);
    m_activandoModo->setVisible(m_etapa == Etapa::activandoModo);
    m_esperando->setVisible(m_etapa == Etapa::esperandoPago);
    m_aprobado->setVisible(m_etapa == Etapa::aprobado);
    m_error->setVisible(m_etapa == Etapa::error);
    m_textoError->setText(m_mensajeError.value_or(QStringLiteral("Ocurrió un error.")));

    m_botonActivar->setVisible(m_etapa == Etapa::activandoModo);
    m_botonActivar->setEnabled(!m_activando);
    m_botonActivar->setText(m_activando ? QStringLiteral("Activando...") : QStringLiteral("Activar modo integrado"));
    m_botonManual->setVisible(m_etapa == Etapa::error);
    m_botonCancelar->setVisible(m_etapa == Etapa::esperandoPago);
    // Cancelling needs the intent's id, so the button is off until the charge has one, and again
    // while a cancel is running.
    m_botonCancelar->setEnabled(m_intentId.has_value() && !m_cancelando);
    m_botonCancelar->setText(m_cancelando ? QStringLiteral("Cancelando...") : QStringLiteral("Cancelar"));
    m_botonCerrar->setVisible(m_etapa == Etapa::cargandoDispositivos || m_etapa == Etapa::eligiendoDispositivo ||
                              m_etapa == Etapa::activandoModo || m_etapa == Etapa::error);
}

void PointChargeDialog::llenarTerminales() {
    // takeAt() hands over the layout item but not its widget, so both are deleted. Deleting at
    // once is fine here, as this runs from a terminal lookup and not from a row's click.
    while (QLayoutItem* item = m_filas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PointDeviceModel& t : std::as_const(m_dispositivos)) {
        auto* fila = new QPushButton(iconoMaterial(QStringLiteral("point_of_sale"), AppTheme::color(this, C::primario)),
                                     t.id, m_eligiendo);
        fila->setObjectName(QStringLiteral("terminal"));
        fila->setIconSize(QSize(24, 24));
        fila->setCursor(Qt::PointingHandCursor);
        AppTheme::aplicarRol(fila, AppTheme::Rol::filaDeTerminal);
        // The terminal is copied into the handler, independent of later changes to m_dispositivos.
        connect(fila, &QPushButton::clicked, this, [this, t] {
            // The first click moves on to the waiting step, so a second one still in the queue
            // cannot start another charge.
            if (m_etapa == Etapa::eligiendoDispositivo) iniciarCobro(t);
        });
        m_filas->addWidget(fila);
    }
}

void PointChargeDialog::terminar(std::optional<QString> resultado) {
    // Only the first result counts. The flag also silences the requests still running, whose
    // handlers test it before acting.
    if (m_terminado) return;
    m_terminado = true;
    m_timer.cancel();
    m_cierre.cancel();
    cerrar(resultado ? std::optional<QVariant>(*resultado) : std::nullopt);
}

// One integrated terminal is charged straight away and several are offered for choice. With none,
// a second lookup separates an account without terminals from one whose terminals still need the
// integrated mode.
void PointChargeDialog::cargarDispositivos() {
    auto& repo = m_ref.read(mercadoPagoRepositoryProvider);
    m_guardia->alTerminar(
        repo.listarDispositivos(),
        [this](const QList<PointDeviceModel>& integrados) {
            if (m_terminado) return;
            if (integrados.size() == 1) return iniciarCobro(integrados.front());
            if (!integrados.isEmpty()) {
                m_dispositivos = integrados;
                llenarTerminales();
                return irA(Etapa::eligiendoDispositivo);
            }
            // Nested, so this request is made only when the first list came back empty.
            m_guardia->alTerminar(
                m_ref.read(mercadoPagoRepositoryProvider).listarDispositivosNoIntegrados(),
                [this](const QList<PointDeviceModel>& otros) {
                    if (m_terminado) return;
                    if (otros.isEmpty()) return mostrarError(kSinTerminales);
                    m_noIntegrados = otros;
                    irA(Etapa::activandoModo);
                },
                [this] {
                    if (!m_terminado) mostrarError(kErrorTerminales);
                });
        },
        [this] {
            if (!m_terminado) mostrarError(kErrorTerminales);
        });
}

// An earlier charge of this sale may still wait on its terminal: polled when found; a new charge only when none
// is waiting; the warning again when that cannot be told.
void PointChargeDialog::buscarCobroAnterior() {
    const QString terminal = *m_terminalIncierta;
    m_guardia->alTerminar(
        cobroEsperando(m_ref.read(mercadoPagoRepositoryProvider), terminal, m_monto),
        [this, terminal](const std::optional<QString>& intentId) {
            if (m_terminado) return;
            if (!intentId) {
                // The lookup succeeded and found nothing waiting, so the earlier doubt is cleared
                // before a new charge can be started.
                emit cobroAclarado();
                return cargarDispositivos();
            }
            // Set before polling, because cancelarYVerificar() returns without doing anything when
            // there is no terminal id.
            m_dispositivoId = terminal;
            seguirCobro(*intentId);
        },
        [this, terminal] {
            if (m_terminado) return;
            // Gives avisarCobroAbierto() the terminal it names in cobroIncierto, so the doubt
            // carries on to the next attempt.
            m_dispositivoId = terminal;
            avisarCobroAbierto();
        });
}

// Shows the waiting step before the terminal has accepted anything. The intent is reset first, so
// that render() keeps "Cancelar" off until seguirCobro() has an id.
void PointChargeDialog::iniciarCobro(const PointDeviceModel& terminal) {
    m_dispositivoId = terminal.id;
    m_intentId.reset();
    irA(Etapa::esperandoPago);
    m_guardia->alTerminar(
        m_ref.read(mercadoPagoRepositoryProvider).crearCobro(terminal.id, m_monto),
        [this](const QString& intentId) {
            if (!m_terminado) seguirCobro(intentId);
        },
        [this](const std::exception_ptr& fallo) {
            if (m_terminado) return;
            // Without a readable answer the terminal may be waiting for the card all the same.
            if (esEscrituraIncierta(fallo))
                buscarCobroSinRespuesta();
            else
                mostrarError(kErrorIniciar);
        });
}

// Still waiting, with "Cancelar" off until the charge is found: polled as if its answer had come.
void PointChargeDialog::buscarCobroSinRespuesta() {
    m_guardia->alTerminar(
        cobroEsperando(m_ref.read(mercadoPagoRepositoryProvider), *m_dispositivoId, m_monto),
        [this](const std::optional<QString>& intentId) {
            if (m_terminado) return;
            // Finding nothing is not taken as proof here, unlike in buscarCobroAnterior(): the
            // request has only just been sent, so the cashier is warned instead of a new charge
            // being made.
            if (intentId)
                seguirCobro(*intentId);
            else
                avisarCobroAbierto();
        },
        [this] {
            if (!m_terminado) avisarCobroAbierto();
        });
}

// The common entry to polling, for a new charge and for one found again. Having the id settles the
// doubt, and the tick count restarts, so the charge gets the full waiting time.
void PointChargeDialog::seguirCobro(const QString& intentId) {
    emit cobroAclarado();
    m_intentId = intentId;
    m_ticks = 0;
    m_timer = m_timers.periodic(kIntervaloDeConsulta, [this] { alTick(); });
    irA(Etapa::esperandoPago);
}

void PointChargeDialog::avisarCobroAbierto() {
    // The terminal is reported so that the caller can pass it back as `terminalIncierta` when it
    // opens the dialog again.
    if (m_dispositivoId) emit cobroIncierto(*m_dispositivoId);
    mostrarError(kCobroAbierto);
}

// Counts time as well as polling: at one tick every 2 seconds, the tenth comes about 20 seconds
// in. On reaching the limit the charge is cancelled and verified, not just abandoned, since the
// card might have gone through.
void PointChargeDialog::alTick() {
    ++m_ticks;
    if (m_ticks >= kTicksHastaCancelar) {
        m_timer.cancel();
        if (!m_cancelando) cancelarYVerificar();
        return;
    }
    // At most one status read at a time; a skipped tick still counts.
    if (m_consultando || !m_intentId) return;
    m_consultando = true;
    // Copied to be compared when the answer comes: a reply about another intent must not decide
    // this charge.
    const QString intentId = *m_intentId;
    m_guardia->alTerminar(
        m_ref.read(mercadoPagoRepositoryProvider).consultarEstado(intentId),
        [this, intentId](PointPaymentEstado estado) {
            // Cleared ahead of the return below; otherwise an ignored answer would leave the flag
            // set and block all later reads.
            m_consultando = false;
            // Cancel-and-verify decides alone once it runs.
            if (m_terminado || m_cancelando || m_etapa != Etapa::esperandoPago || m_intentId != intentId) return;
            // Any other state changes nothing and the polling goes on.
            if (estado == PointPaymentEstado::aprobado) {
                m_timer.cancel();
                cerrarAprobado(intentId);
            } else if (estado == PointPaymentEstado::fallido) {
                m_timer.cancel();
                mostrarError(kPagoFallido);
            }
        },
        // A failed read is tried again on the next tick.
        [this] { m_consultando = false; });
}

void PointChargeDialog::cerrarAprobado(const QString& intentId) {
    irA(Etapa::aprobado);
    // The approval stays on screen briefly before the dialog closes with the intent's id. The
    // handle is kept so that terminar() can cancel it.
    m_cierre = m_timers.singleShot(kMuestraDeAprobado, [this, intentId] { terminar(intentId); });
}

void PointChargeDialog::cancelar() {
    // With no identified charge in progress there is nothing to cancel on the terminal, so the
    // dialog just closes without an answer.
    if (m_etapa != Etapa::esperandoPago || !m_intentId) return terminar(std::nullopt);
    if (!m_cancelando) cancelarYVerificar();
}

void PointChargeDialog::cancelarYVerificar() {
    if (!m_intentId || !m_dispositivoId) return;
    // Set before render(), which reads it to disable the button, and before the request, so that a
    // status read already on its way is ignored when it returns.
    m_cancelando = true;
    m_timer.cancel();
    render();
    const QString intentId = *m_intentId;
    m_guardia->alTerminar(cancelarYLeer(m_ref.read(mercadoPagoRepositoryProvider), *m_dispositivoId, intentId),
                          [this, intentId](const std::optional<PointPaymentEstado>& estado) {
                              if (m_terminado) return;
                              // A failed state confirms that no payment was taken, so closing
                              // without an answer is right.
                              if (estado == PointPaymentEstado::fallido) return terminar(std::nullopt);
                              m_cancelando = false;
                              // The card was charged after all: the sale goes on with this intent.
                              if (estado == PointPaymentEstado::aprobado) return cerrarAprobado(intentId);
                              // Still waiting, or unreadable: neither paid nor cancelled for
                              // certain, so the open-charge warning is shown.
                              avisarCobroAbierto();
                          });
}

void PointChargeDialog::activarModoIntegrado() {
    // A second click while the switch is running would send the requests again.
    if (m_activando) return;
    m_activando = true;
    render();
    m_guardia->alTerminar(
        activarTodas(m_ref.read(mercadoPagoRepositoryProvider), m_noIntegrados),
        [this] {
            m_activando = false;
            // Success also uses the error step to show its message: the terminal has to be
            // restarted before it can charge, so this dialog does not go on to a charge by itself.
            if (!m_terminado) mostrarError(kModoActivado);
        },
        [this] {
            m_activando = false;
            // Some terminals may have been switched before the failure, since activarTodas() stops
            // at the first one that fails.
            if (!m_terminado) mostrarError(kErrorActivar);
        });
}
