/*
 * Builds the point-of-sale page and takes a sale from the cart to its result dialog. Provider
 * callbacks store the cart, total, user, fiscal status and sale state in members, and render()
 * draws the controls from them. The body comes in a wide and a narrow form, rebuilt from the same
 * members when the width class changes. cobrar() chooses the path by payment method and ends in
 * registrar(), which hands the sale to its controller; the outcome returns through
 * alCambiarVenta(). The cart, sale id and card charge live in providers outside the page, so a
 * failed attempt can be repeated as the same sale.
 */
#include "screens/pos/pos_screen.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_controller.h"
#include "controllers/venta_en_curso_controller.h"
#include "core/breakpoints/breakpoints.h"
#include "core/fiscal_printer/fiscal_printer_driver.h"
#include "core/formato/dinero.h"
#include "core/formato/opciones.h"
#include "core/formato/texto.h"
#include "core/platform/teclado_en_pantalla.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "providers/arca_providers.h"
#include "providers/base/plataforma_providers.h"
#include "providers/mercado_pago_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/factura_arca_seccion.h"
#include "screens/pos/cart_list.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/pos/efectivo_pago_dialog.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/pos/pairing_dialog.h"
#include "screens/pos/point_charge_dialog.h"
#include "screens/pos/resultado_venta_dialog.h"
#include "sesion/usuario_actual.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;
using R = AppTheme::Rol;
using C = AppTheme::Color;

// The total of the sale, the largest figure of the point of sale (larger on a wide window).
constexpr int kPixelesTotalAncho = 44;
constexpr int kPixelesTotal = 30;

// cobrar() compares these codes with m_formaPago, so they have to equal the codes the selector
// reports. A code that matches none of its branches is registered directly, with no dialog and no
// customer check.
const QString kEfectivo = QStringLiteral("efectivo");
const QString kTarjeta = QStringLiteral("tarjeta");
const QString kCuentaCorriente = QStringLiteral("cuenta_corriente");

QStringList todasLasFormasDePago() {
    QStringList codigos;
    for (const auto& f : formasDePago()) codigos << f.codigo;
    return codigos;
}

// The layout has to stay a QVBoxLayout: cuerpoEscritorio() casts it back to that type to stack the
// payment panel, and any other type would turn the cast into null.
QFrame* recuadro(QWidget* padre, int margen) {
    auto* f = new QFrame(padre);
    AppTheme::aplicarRol(f, R::posRecuadro);
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(margen, margen, margen, margen);
    col->setSpacing(0);
    return f;
}

// "F2" "buscar": the key cap and what it does.
QWidget* atajo(const QString& tecla, const QString& descripcion, QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* fila = filaSinMargenes(w, 6);
    fila->addWidget(etiquetaDeTema(tecla, AppFonts::estilo(Texto::pequenoFuerte), R::posTecla, w));
    fila->addWidget(etiquetaDeTema(descripcion, AppFonts::estilo(Texto::pequeno), R::textoSecundario, w));
    return w;
}

// The repository is taken by value so that the coroutine frame holds its own copy while it is
// suspended; a reference could dangle by the time it resumes.
QCoro::Task<bool> consultarMercadoPago(MercadoPagoRepository repo) { co_return co_await repo.estaConectado(); }

// The approved charge (or "manual") is kept in the holder as soon as the dialog answers, also when the point
// of sale closed meanwhile: the card is then never charged twice for this sale. So is a charge that may still be
// open on its terminal, which the next attempt looks for first.
QCoro::Task<bool> cobrarConPoint(QPointer<DialogHost> host, qint64 monto,
                                 std::shared_ptr<VentaEnCursoNotifier> enCurso) {
    // The QPointer is null when the page has no host or the host was destroyed. Answering false
    // then means that nothing is charged and cobrar() registers nothing.
    if (!host) co_return false;
    auto* dialogo = new PointChargeDialog(monto, enCurso->state().cobroIncierto);
    // The dialog itself is the context of both connections, not the page, so the notices reach the
    // holder even if the page has gone. Each lambda owns a share of the notifier, which keeps it
    // alive as long as the connection.
    QObject::connect(dialogo, &PointChargeDialog::cobroIncierto, dialogo,
                     [enCurso](const QString& terminal) { enCurso->marcarCobroIncierto(terminal); });
    QObject::connect(dialogo, &PointChargeDialog::cobroAclarado, dialogo,
                     [enCurso] { enCurso->aclararCobroIncierto(); });
    const std::optional<QString> resultado = co_await host->mostrarPara<QString>(dialogo);
    // No answer means the charge was not approved and the cashier did not choose to go without the
    // terminal. Nothing is stored, so the next attempt opens the dialog again.
    if (!resultado) co_return false;
    enCurso->guardarMpOrderId(*resultado);
    co_return true;
}

// The coroutine frame owns the driver, so it lives until the awaited print finishes and is
// destroyed on success and on failure alike.
QCoro::Task<void> imprimirEnFiscal(FiscalPrinterConfig config) {
    const std::unique_ptr<FiscalPrinterDriver> driver = driverParaMarca(config.marca);
    co_await driver->imprimirTicket(std::move(config));
}

}  // namespace

PosScreen::PosScreen(QWidget* parent) : Screen(parent), m_timers(m_ref.read(temporizadoresProvider)) {
    setObjectName(QStringLiteral("PosScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Nueva Venta"), AppSection::nuevaVenta);
    m_marco->setOcultarBarraAlEscribir(true);

    m_emparejar = botonDeBarra(QStringLiteral("smartphone"), QStringLiteral("Emparejar celular"), "emparejar",
                               C::sobreColor, this, nullptr, std::nullopt);
    // Hidden until render() sees a user who holds both permissions it asks for.
    m_emparejar->setVisible(false);
    connect(m_emparejar, &QToolButton::clicked, this, [this] { emparejarCelular(); });
    m_marco->agregarAccion(m_emparejar);

    // Comes before the subscriptions below because their callbacks draw into the widgets made
    // here.
    construirCuerpo();

    // Built now, so that it follows the sale controller from here on, whether this page is shown or not.
    m_ref.read(ventaEnCursoProvider);
    m_ref.watch(cartProvider, [this](const QList<CartItem>& items) { renderCarrito(items); });
    m_ref.watch(cartTotalProvider, [this](qint64 total) {
        m_totalCarrito = total;
        render();
    });
    m_ref.watch(ventaControllerProvider, [this](const AsyncValue<std::optional<VentaModel>>& venta) {
        m_cargandoVenta = venta.isLoading();
        render();
    });
    // A second subscription to the same provider: the one above only keeps the button and spinner
    // in step, while this one handles the outcome of the sale.
    m_ref.listen(ventaControllerProvider,
                 [this](const AsyncValue<std::optional<VentaModel>>& venta) { alCambiarVenta(venta); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_usuario = u;
        render();
    });
    m_ref.watch(arcaEstadoProvider, [this](const AsyncValue<ArcaEstado>& estado) {
        // While the status is loading or its read has failed, m_arcaActivo is empty. facturar()
        // then answers false and the invoice row is hidden, but the cashier's switch keeps its
        // value for when the status is known.
        const bool leido = !estado.isLoading() && estado.hasValue();
        m_arcaActivo = leido ? std::optional<bool>(estado.value().activo) : std::nullopt;
        m_arcaPrueba = leido && estado.value().esPrueba();
        render();
    });
    auto& teclado = m_ref.read(tecladoEnPantallaProvider);
    connect(&teclado, &TecladoEnPantalla::insetCambiado, this, [this] { ajustarBarraInferior(); });

    // Asked once per opening; a failure leaves the account as not linked and says nothing.
    alTerminar(
        consultarMercadoPago(m_ref.read(mercadoPagoRepositoryProvider)),
        [this](bool conectado) { m_mercadoPagoConectado = conectado; }, [] {});
}

// In cents. The total label and the amount passed to the cash and card dialogs both come from
// here, so what is shown is what is charged. With no customer the discount is 0. registrar() sends
// no amount, only the items and the customer.
qint64 PosScreen::totalACobrar() const {
    return totalConDescuento(m_totalCarrito, m_cliente ? double(m_cliente->porcentajeDescuento) : 0.0);
}

bool PosScreen::registrando() const { return m_cargandoVenta; }

// The switch alone is not enough: an unknown ARCA status counts as inactive, so no invoice is
// requested until the status has been read.
bool PosScreen::facturar() const { return m_facturaElectronica && m_arcaActivo.value_or(false); }

void PosScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    // The body is rebuilt only when the width class changes; a resize within the same class just
    // stretches the existing layouts.
    if (::esAncho(this) != m_ancho) construirCuerpo();
    // Caps the search area at three quarters of the body so the cart keeps some room. A body 601
    // px high gives 450.75, cut to 450.
    if (!m_ancho && m_zonaBusqueda && m_cuerpo) m_zonaBusqueda->setMaximumHeight(int(m_cuerpo->height() * 0.75));
}

void PosScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    if (::esAncho(this) != m_ancho) construirCuerpo();
    // The wide body takes the keyboard: F2 and F12 work from the start, the search box waits for F2 or a click.
    if (m_ancho && m_cuerpo) m_cuerpo->setFocus(Qt::OtherFocusReason);
}

void PosScreen::construirCuerpo() {
    // On the first build a page without a parent is its own window and its width means little yet,
    // so it starts wide. showEvent() and resizeEvent() measure it again and rebuild if that guess
    // was wrong.
    m_ancho = m_construido ? ::esAncho(this) : (window() == this || ::esAncho(this));
    m_construido = true;
    // A scroll still waiting from the previous body would act on an area that is being replaced.
    m_seguir.cancel();
    // Only one of the two bodies sets each of these four pointers. Other methods test them for
    // null to learn whether the part exists, so leftovers from the previous body must not survive
    // the switch.
    m_area = nullptr;
    m_barraInferior = nullptr;
    m_atajos = nullptr;
    m_zonaBusqueda = nullptr;
    m_cuerpo = m_ancho ? cuerpoEscritorio() : cuerpoCelular();
    m_marco->setCuerpo(m_cuerpo);
    m_carrito->setItems(m_items);
    // The new total label, button and invoice subtitle are created blank and get their content
    // here.
    render();
    ajustarBarraInferior();
    // The wide body takes the focus whenever the page does (the navigator focuses the page it shows).
    setFocusProxy(m_ancho ? m_cuerpo.data() : nullptr);
    if (m_ancho && isVisible()) m_cuerpo->setFocus(Qt::OtherFocusReason);
}

// Search box and cart on the left, taking the spare width; on the right a fixed panel with the
// total, the options and the charge button.
QWidget* PosScreen::cuerpoEscritorio() {
    auto* cuerpo = new QWidget;
    cuerpo->setObjectName(QStringLiteral("cuerpoEscritorio"));
    // Without a focus policy that accepts the keyboard, a click on an empty part of the body would
    // not bring the focus back to it, and F2 and F12 depend on the focus being inside.
    cuerpo->setFocusPolicy(Qt::StrongFocus);
    auto* fila = new QHBoxLayout(cuerpo);
    fila->setContentsMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl);
    fila->setSpacing(Espacio::xl);

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(0);
    izquierda->addWidget(nuevoBuscador(cuerpo));
    izquierda->addSpacing(Espacio::s);
    m_atajos = new QWidget(cuerpo);
    m_atajos->setObjectName(QStringLiteral("atajos"));
    auto* hints = new FilaEnvolvente(m_atajos, 16, 4);
    hints->addWidget(atajo(QStringLiteral("F2"), QStringLiteral("buscar"), m_atajos));
    hints->addWidget(atajo(QStringLiteral("Enter"), QStringLiteral("agrega el primero de la lista"), m_atajos));
    hints->addWidget(atajo(QStringLiteral("F12"), QStringLiteral("cobrar"), m_atajos));
    izquierda->addWidget(m_atajos);
    izquierda->addSpacing(Espacio::m);
    QFrame* caja = recuadro(cuerpo, 8);
    caja->layout()->addWidget(nuevoCarrito(caja));
    izquierda->addWidget(caja, 1);
    fila->addLayout(izquierda, 1);

    QFrame* panel = recuadro(cuerpo, 22);
    panel->setObjectName(QStringLiteral("panelDeCobro"));
    panel->setFixedWidth(400);
    // The cast holds because recuadro() installs a QVBoxLayout.
    auto* col = qobject_cast<QVBoxLayout*>(panel->layout());
    col->addWidget(filaDeTotal(panel));
    col->addSpacing(18);
    auto* divisor = new QFrame(panel);
    divisor->setFrameShape(QFrame::HLine);
    AppTheme::aplicarRol(divisor, R::posDivisor);
    col->addWidget(divisor);
    col->addSpacing(18);
    // Only the options scroll, so the total above and the button below stay visible in a low
    // window.
    auto* desplazable = ::areaDesplazable(nullptr, Desplazamiento::vertical, panel);
    desplazable->setWidget(columnaDeOpciones(desplazable));
    col->addWidget(desplazable, 1);
    col->addSpacing(Espacio::l);
    col->addWidget(botonDeCobro(panel));
    fila->addWidget(panel);

    // Over the whole body, the search box included.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), cuerpo);
    // With this context the shortcut fires only while the body or one of its descendants has the
    // focus, which is why the page hands the focus to the body when it is shown.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, [this] { m_foco.enfocar(); });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), cuerpo);
    f12->setContext(Qt::WidgetWithChildrenShortcut);
    // Calls cobrar() without going through the button, so the button's disabled state does not
    // stop it. cobrar() has to check for an empty cart and a running sale itself.
    connect(f12, &QShortcut::activated, this, [this] { cobrar(); });
    return cuerpo;
}

// The search box stays on top and the total with its button at the bottom; the cart and the
// options share one scroll area between them.
QWidget* PosScreen::cuerpoCelular() {
    auto* cuerpo = new QWidget;
    cuerpo->setObjectName(QStringLiteral("cuerpoCelular"));
    auto* col = columnaSinMargenes(cuerpo);

    m_zonaBusqueda = new QWidget(cuerpo);
    auto* zona = new QVBoxLayout(m_zonaBusqueda);
    zona->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::s);
    zona->addWidget(nuevoBuscador(m_zonaBusqueda));
    col->addWidget(m_zonaBusqueda);

    m_area = ::areaDesplazable("areaDesplazable", Desplazamiento::vertical, cuerpo);
    auto* contenido = new QWidget(m_area);
    auto* lista = new QVBoxLayout(contenido);
    lista->setContentsMargins(Espacio::l, 0, Espacio::l, Espacio::l);
    lista->setSpacing(0);
    lista->addWidget(nuevoCarrito(contenido));
    lista->addSpacing(Espacio::l);
    lista->addWidget(columnaDeOpciones(contenido));
    lista->addStretch(1);
    m_area->setWidget(contenido);
    col->addWidget(m_area, 1);

    auto* barra = new QFrame(cuerpo);
    barra->setObjectName(QStringLiteral("barraInferior"));
    AppTheme::aplicarRol(barra, R::posBarraInferior);
    auto* b = new QVBoxLayout(barra);
    b->setContentsMargins(Espacio::l, Espacio::s, Espacio::l, Espacio::m);
    b->setSpacing(0);
    b->addWidget(filaDeTotal(barra));
    b->addSpacing(Espacio::s);
    b->addWidget(botonDeCobro(barra));
    m_barraInferior = barra;
    col->addWidget(barra);
    // The page's own resizeEvent() can run before the layout has given the body its new height.
    // Watching the body's resize sets the search area's cap again from the final height.
    cuerpo->installEventFilter(this);
    return cuerpo;
}

// Compact when narrow; the focus handle only when wide (F2 is there, and a choice keeps the focus in the box).
ArticuloSearchField* PosScreen::nuevoBuscador(QWidget* padre) {
    m_buscador =
        new ArticuloSearchField([this](const ArticuloModel& a) { m_ref.read(cartProvider.notifier()).agregar(a); },
                                !m_ancho, m_ancho ? &m_foco : nullptr, padre);
    return m_buscador;
}

CartList* PosScreen::nuevoCarrito(QWidget* padre) {
    // The callbacks change only the cart provider. The edited lines come back through its
    // subscription and renderCarrito(), so the list and the total follow the same source.
    m_carrito = new CartList(
        m_items, [this](const QString& id, qint64 n) { m_ref.read(cartProvider.notifier()).actualizarCantidad(id, n); },
        [this](const QString& id) { m_ref.read(cartProvider.notifier()).quitar(id); }, !m_ancho, padre);
    return m_carrito;
}

// Used by both bodies. Each control starts from its member (customer, invoice switch, payment
// method), so a rebuild halfway through a sale loses none of the cashier's choices.
QWidget* PosScreen::columnaDeOpciones(QWidget* padre) {
    auto* columna = new QWidget(padre);
    columna->setObjectName(QStringLiteral("opciones"));
    auto* col = columnaSinMargenes(columna);

    m_campoCliente = new ClienteSelectorField(
        m_cliente,
        [this](const std::optional<ClienteModel>& c) {
            m_cliente = c;
            m_campoCliente->setCliente(c);
            // The customer's discount changes the amount to charge, so the total has to be drawn
            // again.
            render();
        },
        columna);
    col->addWidget(m_campoCliente);

    m_filaFactura = new QWidget(columna);
    m_filaFactura->setObjectName(QStringLiteral("filaFactura"));
    auto* fila = new QHBoxLayout(m_filaFactura);
    fila->setContentsMargins(0, Espacio::m, 0, 0);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    textos->addWidget(etiquetaDeTema(QStringLiteral("Factura electrónica"), AppFonts::estilo(Texto::lecturaFuerte),
                                     R::textoPrincipal, m_filaFactura));
    m_subtituloFactura = etiquetaDeTema(QString(), AppFonts::estilo(Texto::detalle), R::textoSecundario, m_filaFactura,
                                        "subtituloFactura");
    m_subtituloFactura->setWordWrap(true);
    textos->addWidget(m_subtituloFactura);
    fila->addLayout(textos, 1);
    m_interruptor = new Interruptor(m_filaFactura);
    m_interruptor->setObjectName(QStringLiteral("facturaElectronica"));
    m_interruptor->setChecked(m_facturaElectronica);
    // Only stores the choice; facturar() reads it when the sale is registered.
    connect(m_interruptor, &Interruptor::toggled, this, [this](bool on) { m_facturaElectronica = on; });
    fila->addWidget(m_interruptor, 0, Qt::AlignVCenter);
    col->addWidget(m_filaFactura);

    col->addSpacing(Espacio::l);
    // The chosen code is only kept here and has no effect until cobrar() and registrar() read it.
    m_selectorFormaPago = new FormaPagoSelector(
        m_formaPago,
        [this](const QString& codigo) {
            m_formaPago = codigo;
            m_selectorFormaPago->setValor(codigo);
        },
        todasLasFormasDePago(), true, columna);
    col->addWidget(m_selectorFormaPago);
    col->addStretch(1);
    return columna;
}

QWidget* PosScreen::filaDeTotal(QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::numero), R::textoSecundario, w), 0,
                    Qt::AlignVCenter);
    // Created empty; render() writes the amount. The member points to the label of the current
    // body.
    m_total = new FittedLabel(QString(), AppFonts::font(m_ancho ? kPixelesTotalAncho : kPixelesTotal, 700),
                              AppTheme::color(this, C::titulo), w);
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(m_total, 1);
    return w;
}

QPushButton* PosScreen::botonDeCobro(QWidget* padre) {
    m_cobrar = new QPushButton(padre);
    m_cobrar->setObjectName(QStringLiteral("cobrar"));
    m_cobrar->setProperty("compacto", !m_ancho);  // its height: 64 wide, 56 narrow (the role's rule)
    m_cobrar->setFont(AppFonts::estilo(Texto::numero));
    m_cobrar->setCursor(Qt::PointingHandCursor);
    AppTheme::aplicarRol(m_cobrar, R::posBotonCobrar);
    // The spinner sits in a layout inside the button, centred where the text goes, so render()
    // blanks the text while it is visible.
    auto* centro = filaSinMargenes(m_cobrar);
    m_spinner = new Spinner(22, AppTheme::color(this, C::sobreColor), 3, m_cobrar);
    centro->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_cobrar, &QPushButton::clicked, this, [this] { cobrar(); });
    return m_cobrar;
}

void PosScreen::render() {
    // Both bodies create the charge button last, so once it exists the label, switch and options
    // used below exist as well.
    if (!m_cobrar) return;
    m_total->setText(pesosDeCentavos(totalACobrar()));
    // Disabled while a sale is being registered, so a second click cannot send it again.
    m_cobrar->setEnabled(!m_items.isEmpty() && !m_cargandoVenta);
    m_cobrar->setText(m_cargandoVenta ? QString()
                      : m_ancho       ? QStringLiteral("Cobrar  (F12)")
                                      : QStringLiteral("Cobrar"));
    m_spinner->setVisible(m_cargandoVenta);
    m_filaFactura->setVisible(m_arcaActivo.value_or(false));
    m_subtituloFactura->setText(m_arcaPrueba ? QStringLiteral("En modo prueba: no tiene validez fiscal")
                                             : QStringLiteral("Se pide el CAE a ARCA al cobrar"));
    m_interruptor->setChecked(m_facturaElectronica);
    // Pairing a phone needs both permissions: entering sales and modifying articles.
    m_emparejar->setVisible(puede(m_usuario, Permiso::ingresarVentas) && puede(m_usuario, Permiso::modificarArticulos));
}

void PosScreen::renderCarrito(const QList<CartItem>& items) {
    // Compares the number of lines, not units: going from 2 lines to 3 scrolls to the new one,
    // while raising a line's quantity from 1 to 5 leaves the scroll position alone.
    const bool crecio = items.size() > m_lineasVistas;
    m_lineasVistas = items.size();
    m_items = items;
    if (m_carrito) m_carrito->setItems(items);
    render();
    if (crecio) seguirNuevaLinea();
}

void PosScreen::seguirNuevaLinea() {
    if (m_ancho || !m_area) return;
    // After the next frame, once the new line is laid out.
    m_seguir = m_timers.singleShot(0ms, [this] {
        // The page may have been hidden or its body replaced while the timer waited.
        if (!m_area || !m_area->isVisible()) return;
        QScrollBar* barra = m_area->verticalScrollBar();
        // The scroll bar is the parent, so an animation still running goes away with it; otherwise
        // it deletes itself when it stops.
        auto* animacion = new QPropertyAnimation(barra, "value", barra);
        animacion->setDuration(int(kSeguirLinea.count()));
        animacion->setEasingCurve(QEasingCurve::OutCubic);
        // Read here and not before the timer, because the maximum includes the new line only after
        // the layout has run.
        animacion->setEndValue(barra->maximum());
        animacion->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void PosScreen::ajustarBarraInferior() {
    if (!m_barraInferior) return;
    // An inset above 0 means the on-screen keyboard covers part of the window; hiding the bar
    // leaves that height to the search box and the cart.
    m_barraInferior->setVisible(m_ref.read(tecladoEnPantallaProvider).insetInferior() <= 0);
}

bool PosScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cuerpo && event->type() == QEvent::Resize && m_zonaBusqueda)
        m_zonaBusqueda->setMaximumHeight(int(m_cuerpo->height() * 0.75));
    return Screen::eventFilter(watched, event);
}

void PosScreen::cobrar() {
    // This list is passed on to registrar() through the dialogs' callbacks, so the lines
    // registered are those present when the charge began.
    const QList<CartItem> items = m_ref.read(cartProvider);
    // Also stops F12, which gets here with the button disabled.
    if (items.isEmpty() || registrando()) return;
    // A sale on account needs a customer to be charged to, so it stops here before anything is
    // sent.
    if (m_formaPago == kCuentaCorriente && !m_cliente) {
        mostrarSnack(kSinCliente, 4000);
        return;
    }
    const qint64 monto = totalACobrar();
    if (m_formaPago == kEfectivo) {
        // Asked on every attempt: its confirmation is not kept.
        alTerminar(EfectivoPagoDialog::mostrar(this, monto, m_timers),
                   [this, items](const std::optional<bool>& pagado) {
                       // Both a dismissed dialog (no value) and an answer of false leave the sale
                       // unregistered.
                       if (pagado.value_or(false)) registrar(items);
                   });
        return;
    }
    auto& enCurso = m_ref.read(ventaEnCursoProvider.notifier());
    // The terminal is used only when no order is held. If the card was approved but registering
    // failed, the order is still in the holder, so the next attempt skips the terminal and
    // registers the sale with it. The stored choice to go without the terminal has the same
    // effect.
    if (m_formaPago == kTarjeta && m_mercadoPagoConectado && !enCurso.state().mpOrderId) {
        // The coroutine gets shared ownership of the notifier, so it can still store the approved
        // charge after the page is destroyed. The cast is needed because shared_from_this() yields
        // the base type.
        auto compartido = std::static_pointer_cast<VentaEnCursoNotifier>(enCurso.shared_from_this());
        alTerminar(cobrarConPoint(dialogos(), monto, std::move(compartido)), [this, items](bool cobrado) {
            if (cobrado) registrar(items);
        });
        return;
    }
    // Reached by the remaining payment methods, and by card when the account is not linked or an
    // order is already held.
    registrar(items);
}

void PosScreen::registrar(QList<CartItem> items) {
    auto& enCurso = m_ref.read(ventaEnCursoProvider.notifier());
    NuevaVenta venta;
    if (m_cliente) venta.clienteId = m_cliente->id;
    venta.facturar = facturar();
    venta.formaPago = m_formaPago;
    // The id comes from the holder and is not made here, so that a retry after a failure counts as
    // the same sale and not a new one.
    venta.ventaId = enCurso.ventaIdParaCobrar();
    venta.items = std::move(items);
    // A held order goes with every later attempt, whatever the payment method is by then.
    venta.mpOrderId = enCurso.state().ordenDePoint();
    // The result is not awaited here: it arrives as a state change of the controller, in
    // alCambiarVenta().
    lanzar(m_ref.read(ventaControllerProvider.notifier()).confirmar(std::move(venta)));
}

void PosScreen::alCambiarVenta(const AsyncValue<std::optional<VentaModel>>& venta) {
    // A closed page shows neither a message nor a result.
    if (!abierta()) return;
    if (venta.isLoading()) return;
    if (venta.hasError()) {
        // Everything stays (cart, customer, ids): the next "Cobrar" is the same sale.
        mostrarSnack(kNoSeRegistro, 4000);
        return;
    }
    // A state with no error and no sale is not a result, so there is nothing to show or clear.
    if (!venta.hasValue() || !venta.value()) return;
    // The cart and the ids are the holder's (ventaEnCursoProvider), which clears them also while closed.
    m_cliente.reset();
    if (m_campoCliente) m_campoCliente->setCliente(std::nullopt);
    // Takes the previous customer's discount off the total.
    render();
    mostrarResultado(*venta.value());
}

void PosScreen::mostrarResultado(const VentaModel& venta) {
    ResultadoVentaDialog::Acciones acciones;
    acciones.imprimirFactura = mientrasAbierta(
        [this, venta](bool ticket) { lanzar(imprimirFactura(m_ref.container(), venta, {.ticket = ticket})); });
    // Fiscal printing is offered only when the user has a printer brand set.
    if (m_usuario && tieneTexto(m_usuario->impresoraFiscalMarca))
        acciones.imprimirTicketFiscal = mientrasAbierta([this] { imprimirTicketFiscal(); });
    acciones.nuevaVenta = mientrasAbierta([this] { m_ref.read(ventaControllerProvider.notifier()).limpiar(); });
    // facturar() reads the invoice switch as it stands now; alCambiarVenta() clears the customer
    // but leaves the switch and the payment method as they were.
    auto* dialogo = new ResultadoVentaDialog(venta, facturar(), std::move(acciones));
    // The dialog is created without a parent, so when there is no host to show it, it has to be
    // deleted here or it would leak.
    if (DialogHost* host = dialogos())
        ::lanzar(host->mostrar(dialogo), QStringLiteral("PosScreen"));
    else
        delete dialogo;
}

void PosScreen::imprimirTicketFiscal() {
    // Read again when the action runs, because the user's settings may have changed since the
    // dialog was built.
    const std::optional<UserModel> usuario = m_ref.read(usuarioActualProvider);
    if (!usuario) return;
    const UserModel& u = *usuario;
    // Both values are dereferenced just below, so the brand and the port must each hold text
    // before the configuration is made.
    if (!tieneTexto(u.impresoraFiscalMarca) || !tieneTexto(u.impresoraFiscalPuerto)) return;
    FiscalPrinterConfig config{*u.impresoraFiscalMarca, *u.impresoraFiscalPuerto, u.impresoraFiscalBaudRate};
    alTerminar(
        imprimirEnFiscal(std::move(config)), [] {}, [this](const QString& error) { mostrarSnack(error); });
}

void PosScreen::emparejarCelular() {
    // The dialog is created only once a host is known, so without one there is nothing to free.
    if (DialogHost* host = dialogos()) ::lanzar(host->mostrar(new PairingDialog), QStringLiteral("PosScreen"));
}
