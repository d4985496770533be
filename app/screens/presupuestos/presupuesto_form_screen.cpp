/*
 * Builds and saves a quote, new or already stored. The constructor creates the parts once, loads
 * the stored quote into them if there is one, renders, and lets disponer() place those same
 * widgets in one or two columns, moving them when the width crosses the limit. Lines, customer and
 * days live in members, while the discount and observations are read from their fields. A change
 * of lines goes through renderLineas(), which rebuilds the rows and ends in renderTotales();
 * totals are recalculated from the lines and the typed discount, not stored. guardar() checks the
 * lines and hands copies of the values to an asynchronous write that may outlive the page.
 */
#include "screens/presupuestos/presupuesto_form_screen.h"

#include "core/breakpoints/breakpoints.h"
#include "core/formato/dinero.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/campo_texto.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "models/articulo_model.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/comun/piezas_de_lista.h"
#include "screens/comun/textos_compartidos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoColumnaDerechaPresupuesto = 380;
constexpr int kAnchoDescuentoPresupuesto = 130;
constexpr int kTextoGuardarPresupuesto = 17;
constexpr int kTextoTotalPresupuesto = 22;
constexpr int kIconoQuitarLinea = 20;
constexpr int kLineasMinimasObservaciones = 2;  // the observations grow with the text from two lines to four
constexpr int kLineasMaximasObservaciones = 4;
// The lines' side is the one item with a stretch in the two-column row. The right side has a fixed
// width and no stretch, so the lines take the remaining width whatever this number is.
constexpr int kFlexColumnaLineas = 3;
constexpr int kIconoPlegable = 24;

// Takes labels made without a parent and gives them the new row as theirs. The row comes back as
// one widget so that renderTotales() can hide label and amount together, leaving no gap.
QWidget* filaDeTotal(QLabel* etiqueta, QLabel* valor, QWidget* padre, const char* nombre) {
    auto* fila = new QWidget(padre);
    fila->setObjectName(QString::fromLatin1(nombre));
    auto* h = filaSinMargenes(fila, Espacio::s);
    etiqueta->setParent(fila);
    valor->setParent(fila);
    h->addWidget(etiqueta, 1);
    h->addWidget(valor, 0, Qt::AlignRight | Qt::AlignVCenter);
    return fila;
}

QFrame* divisorDePresupuesto(QWidget* padre) {
    auto* d = new QFrame(padre);
    d->setProperty("divisor", true);
    d->setFixedHeight(1);
    return d;
}

// One line of the form: the description, "quantity x price" (and the special-price mark), the amount and "Quitar".
QWidget* filaDeLineaPresupuesto(const PresupuestoLineaDialog::Linea& l, QWidget* padre, std::function<void()> editar,
                                std::function<void()> quitar) {
    // The name "linea" is what filas() searches for, among the direct children of the list's
    // content. Renaming it or wrapping the row in another widget would make filas() come back
    // empty.
    auto* fila = new piezas::FilaTocable("linea", l.descripcion, padre);
    fila->setProperty("articuloId", l.articuloId);
    // The row itself is the context object, so the connection ends with the row and its callback,
    // which holds a position in the list, cannot run after the row is destroyed.
    QObject::connect(fila, &QAbstractButton::clicked, fila, std::move(editar));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(Espacio::l, Espacio::m, Espacio::s, Espacio::m);
    h->setSpacing(Espacio::s);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    auto* titulo = etiquetaDeTema(l.descripcion, AppFonts::estilo(Texto::destacado), R::titulo, fila, "titulo");
    titulo->setWordWrap(true);
    textos->addWidget(titulo);
    auto* sub = new QHBoxLayout;
    sub->setSpacing(0);
    sub->addWidget(etiquetaDeTema(QString::number(l.cantidad) + QStringLiteral(" x ") + pesosDeCentavos(l.precio),
                                  AppFonts::estilo(Texto::cuerpo), R::textoSecundario, fila, "subtitulo"));
    if (l.precioEspecial())
        sub->addWidget(etiquetaDeTema(QStringLiteral("  · precio especial"), AppFonts::estilo(Texto::cuerpo),
                                      R::textoDeAccion, fila, "precioEspecial"));
    // Takes up the spare width, so that the special-price mark stays right beside the price
    // instead of being spread across the row.
    sub->addStretch(1);
    textos->addLayout(sub);
    // The texts have the row's only stretch: a long description wraps within what is left, and the
    // amount and the button keep their width at the right end.
    h->addLayout(textos, 1);

    auto* importe = etiquetaDeTema(pesosDeCentavos(l.importe()), AppFonts::estilo(Texto::destacadoFuerte), R::titulo,
                                   fila, "importe");
    h->addWidget(importe, 0, Qt::AlignVCenter);
    // A child button over a clickable row: it takes its own mouse press, so removing a line does
    // not also open that line for editing.
    auto* quitarBoton = new QToolButton(fila);
    quitarBoton->setObjectName(QStringLiteral("quitar"));
    quitarBoton->setToolTip(QStringLiteral("Quitar"));
    quitarBoton->setAccessibleName(QStringLiteral("Quitar"));
    quitarBoton->setAutoRaise(true);
    quitarBoton->setCursor(Qt::PointingHandCursor);
    quitarBoton->setIcon(
        iconoMaterial(QStringLiteral("close"), AppTheme::color(padre, C::textoSecundario), kIconoQuitarLinea));
    quitarBoton->setIconSize(QSize(kIconoQuitarLinea, kIconoQuitarLinea));
    QObject::connect(quitarBoton, &QToolButton::clicked, fila, std::move(quitar));
    h->addWidget(quitarBoton, 0, Qt::AlignVCenter);
    return fila;
}

}  // namespace

// ------------------------------------------------------------------------------------ rules

const QList<std::pair<qint64, QString>>& PresupuestoFormScreen::opcionesDeValidez() {
    // Days and label, in the order the dropdown lists them. 0 means no expiry and is turned into
    // an absent value by guardar(). The list is built once, so the returned reference stays valid.
    static const QList<std::pair<qint64, QString>> opciones{{7, QStringLiteral("7 días")},
                                                            {15, QStringLiteral("15 días")},
                                                            {30, QStringLiteral("30 días")},
                                                            {60, QStringLiteral("60 días")},
                                                            {0, QStringLiteral("Sin vencimiento")}};
    return opciones;
}

// Gives the listed label, or builds one for a number outside the list: 30 gives "30 días" from the
// list, 45 gives "45 días" from the last line, and 0 gives "Sin vencimiento".
QString PresupuestoFormScreen::etiquetaDeValidez(qint64 dias) {
    for (const auto& [d, etiqueta] : opcionesDeValidez())
        if (d == dias) return etiqueta;
    return QString::number(dias) + QStringLiteral(" días");
}

// Works from its arguments alone, in centavos. Two units at 150000 and one at 50000 make a
// subtotal of 350000; with "10" typed, the discount is 35000 and the total 315000.
PresupuestoFormScreen::Totales PresupuestoFormScreen::totales(const QList<Linea>& lineas,
                                                              const QString& descuentoTipeado) {
    Totales t;
    TotalDeMontos suma;
    for (const Linea& l : lineas) suma.sumarLinea(l.precio, l.cantidad);
    t.subtotal = suma.valor();
    // The sum reports going over the maximum as a flag instead of stopping here. guardar() refuses
    // to save while it is set, so a caller that uses the amounts for anything else must look at it
    // too.
    t.superaElMaximo = suma.superaElMaximo();
    t.porcentaje = porcentajeDeDescuento(descuentoTipeado);
    t.descuento = descuentoPorcentaje(t.subtotal, t.porcentaje);
    // Subtracted from the discount already calculated, not worked out as a percentage of its own,
    // so the three amounts on screen add up exactly whatever rounding the discount had.
    t.total = t.subtotal - t.descuento;
    return t;
}

// Turns the stored items into editable lines, in their stored order. A quote whose items were not
// loaded gives an empty list, the same as one without items.
QList<PresupuestoFormScreen::Linea> PresupuestoFormScreen::lineasIniciales(const PresupuestoModel& p) {
    QList<Linea> lineas;
    if (!p.items) return lineas;
    for (const PresupuestoItemModel& item : *p.items) {
        // The form identifies a line by its article, so an item without one cannot be edited here
        // and is left out. Saving sends the form's lines, which is why the notice warns that these
        // items go.
        if (!item.articuloId) continue;
        // The stored unit price fills both the list price and the price. The edit therefore starts
        // from what was quoted, not from the article's price today.
        lineas.append(
            Linea{*item.articuloId, item.articuloDescripcion, item.precioUnitario, item.precioUnitario, item.cantidad});
    }
    return lineas;
}

// Counts the items lineasIniciales() skips. The two tests must stay the same, or the notice would
// announce a different number of lines from those left out.
int PresupuestoFormScreen::lineasSinArticulo(const PresupuestoModel& p) {
    if (!p.items) return 0;
    int n = 0;
    for (const PresupuestoItemModel& item : *p.items)
        if (!item.articuloId) ++n;
    return n;
}

QString PresupuestoFormScreen::avisoDeLineasSinArticulo(int cantidad) {
    if (cantidad == 1) return QStringLiteral("Este presupuesto tiene 1 línea sin artículo: al guardar se quita.");
    return QStringLiteral("Este presupuesto tiene %1 líneas sin artículo: al guardar se quitan.").arg(cantidad);
}

// Makes a customer from the few data the quote carries, without asking for the full record. The
// tax condition, the discount of 0 and the active mark are fillers; guardar() sends only the id,
// so they do not reach the stored quote.
std::optional<ClienteModel> PresupuestoFormScreen::clienteInicial(const PresupuestoModel& p) {
    if (!p.clienteId) return std::nullopt;
    ClienteModel c;
    c.id = *p.clienteId;
    c.nombre = p.clienteNombre.value_or(QStringLiteral("Cliente"));
    c.telefono = p.clienteTelefono;
    c.condicionIva = QStringLiteral("consumidor_final");
    c.porcentajeDescuento = 0;
    c.activo = true;
    return c;
}

// Recovers the percentage from the two stored amounts. With a subtotal of 20000, a discount of
// 2000 gives 200000 / 20000, shown as "10"; one of 2500 leaves a remainder and gives "12.5". An
// absent or zero amount gives an empty text, which also keeps the division away from zero.
QString PresupuestoFormScreen::descuentoInicial(const PresupuestoModel& p) {
    if (!p.subtotal || !p.descuento || *p.subtotal == 0 || *p.descuento == 0) return QString();
    const qint64 centesimos = *p.descuento * 100;
    if (centesimos % *p.subtotal == 0) return QString::number(centesimos / *p.subtotal);
    return QString::number(double(centesimos) / double(*p.subtotal), 'f', 1);
}

qint64 PresupuestoFormScreen::diasIniciales(const PresupuestoModel& p) {
    if (!p.validoHasta || !p.createdAt) return 0;
    // The creation time is brought to local time before taking its date. Created on 1 March at
    // 22:00 three hours behind UTC, the UTC date is already 2 March: valid until the 16th, that
    // would count 14 days, which is not an option, instead of 15.
    const qint64 dias = p.createdAt->toLocalTime().date().daysTo(*p.validoHasta);
    for (const auto& opcion : opcionesDeValidez())
        if (opcion.first == dias) return dias;
    // The dropdown can show only its listed values, so a span outside them, such as 45 days, is
    // shown as the default.
    return kDiasPorDefecto;
}

// ------------------------------------------------------------------------------------ the page

PresupuestoFormScreen::PresupuestoFormScreen(std::optional<PresupuestoModel> presupuesto, QWidget* parent)
    : Screen(parent), m_presupuesto(std::move(presupuesto)) {
    setObjectName(QStringLiteral("PresupuestoFormScreen"));
    // The title reads the member, not the parameter: the parameter has been moved from in the
    // initialiser list.
    auto* marco =
        new AppScaffold(this, m_presupuesto ? QStringLiteral("Presupuesto #") + QString::number(m_presupuesto->numero)
                                            : QStringLiteral("Nuevo presupuesto"));
    auto* cuerpo = new QWidget;
    m_raiz = new QVBoxLayout(cuerpo);
    m_raiz->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    m_raiz->setSpacing(0);
    // The parts must exist before cargar(), which writes straight into their fields. Rendering
    // comes after the load so that the first rows, title and layout already show the stored quote.
    construirPartes();
    marco->setCuerpo(cuerpo);
    if (m_presupuesto) cargar(*m_presupuesto);

    // Ties the button to the page's busy state, so the save shows as running until the page stops
    // being busy, without guardar() touching the button.
    connect(this, &Screen::ocupadoChanged, this, [this](bool ocupado) { m_guardar->setBusy(ocupado); });
    renderLineas();
    renderPlegable();
    disponer();
}

// Creates the parts under the page, not yet in any column; disponer() gives them their place. The
// discount field's signal reaches labels made in construirTotales(), so no discount may be set
// before this method ends.
void PresupuestoFormScreen::construirPartes() {
    m_campoCliente = new ClienteSelectorField(
        std::nullopt, [this](const std::optional<ClienteModel>& c) { elegirCliente(c); }, this);
    m_campoCliente->setObjectName(QStringLiteral("cliente"));
    m_busqueda = new ArticuloSearchField([this](const ArticuloModel& a) { agregarArticulo(a); }, false, nullptr, this);
    m_busqueda->setObjectName(QStringLiteral("busquedaArticulos"));
    m_bloqueLineas = construirLineas();
    m_opciones = construirOpciones();
    m_totales = construirTotales();
    m_plegable = construirPlegable();
}

QWidget* PresupuestoFormScreen::construirLineas() {
    auto* bloque = new QWidget(this);
    auto* col = new QVBoxLayout(bloque);
    col->setContentsMargins(0, Espacio::m, 0, 0);
    col->setSpacing(Espacio::s);

    m_aviso = new QFrame(bloque);
    m_aviso->setObjectName(QStringLiteral("avisoSinArticulo"));
    AppTheme::aplicarRol(m_aviso, R::avisoSinConexion);
    auto* fila = new QHBoxLayout(m_aviso);
    fila->setContentsMargins(Espacio::m, Espacio::m, Espacio::m, Espacio::m);
    fila->setSpacing(Espacio::s);
    auto* icono = new QLabel(m_aviso);
    icono->setPixmap(pixmapMaterial(QStringLiteral("warning_amber"), AppTheme::color(this, C::advertencia), 20,
                                    devicePixelRatioF()));
    fila->addWidget(icono, 0, Qt::AlignTop);
    m_textoAviso = etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoPrincipal, m_aviso, "textoAviso");
    m_textoAviso->setWordWrap(true);
    fila->addWidget(m_textoAviso, 1);
    // The notice is built for new quotes too and stays hidden; cargar() shows it when the stored
    // quote has items without an article.
    m_aviso->setVisible(false);
    col->addWidget(m_aviso);

    m_listaLineas = areaDesplazable("lineas", Desplazamiento::vertical);
    // The viewport can change width without the page being resized, for instance when a scroll bar
    // appears, and wrapped descriptions then need another height. eventFilter() catches that.
    m_listaLineas->viewport()->installEventFilter(this);
    m_sinLineas =
        etiquetaDeTema(kSinLineas, AppFonts::estilo(Texto::lectura), R::textoSecundario, nullptr, "sinLineas");
    m_sinLineas->setAlignment(Qt::AlignCenter);
    m_paginasLineas = new QStackedWidget(bloque);
    // The order counts: renderLineas() picks the page by number, 0 for the list and 1 for the text
    // shown when there are no lines.
    m_paginasLineas->addWidget(m_listaLineas);
    m_paginasLineas->addWidget(m_sinLineas);
    col->addWidget(m_paginasLineas, 1);
    return bloque;
}

QWidget* PresupuestoFormScreen::construirOpciones() {
    auto* bloque = new QWidget(this);
    bloque->setObjectName(QStringLiteral("opciones"));
    auto* col = columnaSinMargenes(bloque, Espacio::m);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(Espacio::m);
    m_validez = new CampoDesplegable(QStringLiteral("Validez"), bloque);
    m_validez->setObjectName(QStringLiteral("validez"));
    // The days travel as the item's data, so the choice is read back as a number of days and the
    // options can be reordered without touching the handler.
    for (const auto& [dias, etiqueta] : opcionesDeValidez()) m_validez->addItem(etiqueta, dias);
    // `activated` is emitted for a person's choice, not for setCurrentIndex(). renderPlegable()
    // can therefore set the index from m_dias without coming back through here.
    connect(m_validez, &QComboBox::activated, this, [this](int i) {
        m_dias = m_validez->itemData(i).toLongLong();
        renderPlegable();
    });
    fila->addWidget(m_validez, 1);

    AppTextField::Options o;
    o.label = QStringLiteral("Descuento");
    o.keyboardType = AppTextField::KeyboardType::decimal;
    o.trailing =
        etiquetaDeTema(QStringLiteral("%"), AppFonts::estilo(Texto::destacado), R::textoSecundario, nullptr, "sufijo");
    m_descuento = new AppTextField(std::move(o), bloque);
    m_descuento->setObjectName(QStringLiteral("descuento"));
    m_descuento->setFixedWidth(kAnchoDescuentoPresupuesto);
    // Restricts which characters can be typed, not the value: both decimal signs and an empty text
    // are accepted. Turning the text into a percentage is left to porcentajeDeDescuento().
    m_descuento->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_descuento));
    // elegirCliente() also depends on this connection: it sets the discount text and does not call
    // renderTotales() itself.
    connect(m_descuento, &AppTextField::textChanged, this, [this] { renderTotales(); });
    fila->addWidget(m_descuento, 0, Qt::AlignTop);
    col->addLayout(fila);

    m_observaciones = new CampoTexto({.etiqueta = QStringLiteral("Observaciones (opcional)"),
                                      .lineas = kLineasMinimasObservaciones,
                                      .pista = QStringLiteral("Forma de pago, plazo de entrega, garantía..."),
                                      .lineasMaximas = kLineasMaximasObservaciones},
                                     bloque);
    m_observaciones->setObjectName(QStringLiteral("observaciones"));
    col->addWidget(m_observaciones);
    return bloque;
}

QWidget* PresupuestoFormScreen::construirTotales() {
    auto* bloque = new QWidget(this);
    bloque->setObjectName(QStringLiteral("totales"));
    auto* col = new QVBoxLayout(bloque);
    col->setContentsMargins(0, Espacio::m, 0, 0);
    col->setSpacing(Espacio::s);

    const QFont cuerpo = AppFonts::estilo(Texto::lectura);
    m_valorSubtotal = etiquetaDeTema(QString(), cuerpo, R::textoPrincipal, nullptr, "valorSubtotal");
    // This row and the discount's are kept in members because renderTotales() hides them; the
    // total's row stays in view and needs no member.
    m_filaSubtotal = filaDeTotal(etiquetaDeTema(QStringLiteral("Subtotal"), cuerpo, R::textoSecundario, nullptr),
                                 m_valorSubtotal, bloque, "filaSubtotal");
    m_etiquetaDescuento = etiquetaDeTema(QString(), cuerpo, R::textoSecundario, nullptr, "etiquetaDescuento");
    m_valorDescuento = etiquetaDeTema(QString(), cuerpo, R::textoPrincipal, nullptr, "valorDescuento");
    m_filaDescuento = filaDeTotal(m_etiquetaDescuento, m_valorDescuento, bloque, "filaDescuento");
    m_valorTotal =
        etiquetaDeTema(QString(), AppFonts::font(kTextoTotalPresupuesto, 700), R::textoDeAccion, nullptr, "valorTotal");
    auto* filaTotal =
        filaDeTotal(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::subtitulo), R::titulo, nullptr),
                    m_valorTotal, bloque, "filaTotal");
    col->addWidget(m_filaSubtotal);
    col->addWidget(m_filaDescuento);
    col->addWidget(filaTotal);
    col->addSpacing(Espacio::s);

    // The button belongs to the totals block, so it moves with the totals when the layout changes.
    // Its text is chosen once, as a page does not go from creating to editing.
    m_guardar = botonDePie(
        esEdicion() ? QStringLiteral("Guardar cambios") : QStringLiteral("Guardar presupuesto"), [this] { guardar(); },
        "guardar", bloque);
    m_guardar->setFont(AppFonts::font(kTextoGuardarPresupuesto, 700));
    col->addWidget(m_guardar);
    return bloque;
}

QWidget* PresupuestoFormScreen::construirPlegable() {
    auto* bloque = new QWidget(this);
    bloque->setObjectName(QStringLiteral("plegable"));
    auto* col = new QVBoxLayout(bloque);
    col->setContentsMargins(0, Espacio::s, 0, 0);
    col->setSpacing(Espacio::s);
    // A full-width row: the title at the left, the arrow at the right end.
    auto* titulo = new piezas::FilaTocable("tituloPlegable", QString(), bloque);
    // The checked state is the open state: renderPlegable() reads it from the button, and there is
    // no second flag to keep in step.
    titulo->setCheckable(true);
    titulo->setFocusPolicy(Qt::StrongFocus);
    auto* fila = new QHBoxLayout(titulo);
    fila->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    fila->setSpacing(Espacio::s);
    m_textoPlegable =
        etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpoFuerte), R::titulo, titulo, "textoPlegable");
    fila->addWidget(m_textoPlegable, 1);
    m_flechaPlegable = new QLabel(titulo);
    fila->addWidget(m_flechaPlegable);
    m_tituloPlegable = titulo;
    connect(m_tituloPlegable, &QAbstractButton::toggled, this, [this] { renderPlegable(); });
    col->addWidget(m_tituloPlegable);
    m_cuerpoPlegable = new QWidget(bloque);
    m_cuerpoPlegable->setObjectName(QStringLiteral("cuerpoPlegable"));
    // Left empty here. disponer() puts the options in this column for the narrow layout and takes
    // them out again for the wide one.
    m_columnaPlegable = columnaSinMargenes(m_cuerpoPlegable);
    col->addWidget(m_cuerpoPlegable);
    return bloque;
}

// Fills the form from the stored quote. It does not redraw the rows or select the validity in the
// dropdown; the constructor's calls after it do that.
void PresupuestoFormScreen::cargar(const PresupuestoModel& p) {
    m_lineas.setLineas(lineasIniciales(p));
    const int sinArticulo = lineasSinArticulo(p);
    if (sinArticulo > 0) {
        m_textoAviso->setText(avisoDeLineasSinArticulo(sinArticulo));
        m_aviso->setVisible(true);
        // In one column the notice adds to the minimum height of the block, so showing it without
        // this would leave the lines short of room.
        ajustarAltoDeLineas();
    }
    m_cliente = clienteInicial(p);
    m_campoCliente->setCliente(m_cliente);
    m_observaciones->setText(p.observaciones.value_or(QString()));
    m_descuento->setText(descuentoInicial(p));
    m_dias = diasIniciales(p);
}

QList<QWidget*> PresupuestoFormScreen::filas() const {
    QList<QWidget*> r;
    // There is no content until renderLineas() has run once. Afterwards the name leaves out the
    // dividers, which are children of the same widget.
    if (!m_contenidoLineas) return r;
    for (QWidget* w : m_contenidoLineas->findChildren<QWidget*>(QStringLiteral("linea"), Qt::FindDirectChildrenOnly))
        r.append(w);
    return r;
}

PresupuestoFormScreen::Totales PresupuestoFormScreen::totalesActuales() const {
    return totales(m_lineas.lineas(), m_descuento->text());
}

// Two columns from 900 wide on; below, one column with the options folded away.
void PresupuestoFormScreen::disponer() {
    const bool ancha = esEscritorio(this);
    // Runs at every resize, so it returns at once unless the number of columns changes. Without
    // this the widgets would be moved about continuously while a window is dragged.
    if (m_disposicion == ancha) return;
    m_disposicion = ancha;
    m_ancha = ancha;
    // The old container is kept until its parts have moved to the new one. Deleting it first would
    // delete them as well, since a Qt parent destroys its children.
    QWidget* anterior = m_contenedor;
    QWidget* contenedor = nullptr;
    if (ancha) {
        contenedor = new QWidget;
        auto* fila = filaSinMargenes(contenedor, Espacio::xxl);
        auto* izquierda = new QVBoxLayout;
        izquierda->setSpacing(0);
        izquierda->addWidget(m_busqueda);
        izquierda->addWidget(m_bloqueLineas, 1);
        fila->addLayout(izquierda, kFlexColumnaLineas);

        auto* derecha = new QWidget;
        auto* col = new QVBoxLayout(derecha);
        col->setContentsMargins(0, 0, Espacio::xs, 0);
        col->setSpacing(Espacio::m);
        col->addWidget(m_campoCliente);
        col->addWidget(m_opciones);
        col->addWidget(divisorDePresupuesto(derecha));
        col->addWidget(m_totales);
        col->addStretch(1);
        auto* desplazable = areaDesplazable("columnaDerecha", Desplazamiento::vertical);
        desplazable->setFixedWidth(kAnchoColumnaDerechaPresupuesto);
        desplazable->setWidget(derecha);
        fila->addWidget(desplazable);
        // The foldable section has no place in the wide layout, but still has to leave the old
        // container, which is about to be deleted; it waits, hidden, in the new one for the next
        // narrow layout.
        m_plegable->setParent(contenedor);
        m_plegable->hide();
    } else {
        // One column, scrolling on a short window. The totals and the save stay under it, in view: at the column's
        // end a window 720 high left the save under the fold.
        auto* columna = new QWidget;
        auto* col = new QVBoxLayout(columna);
        col->setContentsMargins(0, 0, Espacio::xs, 0);
        col->setSpacing(Espacio::m);
        col->addWidget(m_campoCliente);
        col->addWidget(m_busqueda);
        col->addWidget(m_bloqueLineas, 1);
        // Takes the options out of the wide column, if they were there, and into the foldable
        // body.
        m_columnaPlegable->addWidget(m_opciones);
        col->addWidget(m_plegable);
        m_plegable->show();
        auto* desplazable = areaDesplazable("columna", Desplazamiento::vertical);
        desplazable->setWidget(columna);
        contenedor = new QWidget;
        auto* pila = columnaSinMargenes(contenedor, 0);
        pila->addWidget(desplazable, 1);
        pila->addWidget(divisorDePresupuesto(contenedor));
        auto* pie = filaSinMargenes(nullptr, 0);
        // The same right margin as the scrolling column above, so that the totals line up with the
        // fields.
        pie->setContentsMargins(0, 0, Espacio::xs, 0);
        pie->addWidget(m_totales);
        pila->addLayout(pie);
    }
    // Qt hides a widget when its parent changes, so the moved parts are shown again. The foldable
    // section is not in this list because each branch above settles its visibility.
    for (QWidget* w : {static_cast<QWidget*>(m_campoCliente), static_cast<QWidget*>(m_busqueda), m_bloqueLineas,
                       m_opciones, m_totales})
        w->show();
    // Needs m_ancha already updated and the parts in their new place: the two layouts size the
    // lines by different rules.
    ajustarAltoDeLineas();
    m_raiz->addWidget(contenedor);
    m_contenedor = contenedor;
    if (anterior) {
        anterior->hide();
        // Deletion waits for the event loop, because this can be running inside a resize event
        // that is still being delivered.
        anterior->deleteLater();
    }
    renderPlegable();
}

void PresupuestoFormScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    disponer();
}

bool PresupuestoFormScreen::eventFilter(QObject* objeto, QEvent* evento) {
    // The lines' height at the width they are finally laid out at.
    if (objeto == m_listaLineas->viewport() && evento->type() == QEvent::Resize) ajustarAltoDeLineas();
    return Screen::eventFilter(objeto, evento);
}

// Rebuilds the rows from the lines after a change. Reusing them would be wrong because each holds
// its position: with three lines, removing the second makes the third number 1, while its old
// callbacks would still say 2.
void PresupuestoFormScreen::renderLineas() {
    // Comes before setWidget(), which deletes at once whatever content the area still holds. This
    // method can run inside a click on one of those very rows.
    piezas::soltarFilas(m_listaLineas, m_contenidoLineas);
    const QList<Linea>& lineas = m_lineas.lineas();
    m_paginasLineas->setCurrentIndex(lineas.isEmpty() ? 1 : 0);
    auto* contenido = new QWidget;
    // As high as its lines at the list's width: a wrapped description's own minimum guesses a narrower width and a
    // second line, and the list scrolled by that much.
    contenido->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* col = columnaSinMargenes(contenido);
    for (int i = 0; i < lineas.size(); ++i) {
        if (i > 0) col->addWidget(divisorDePresupuesto(contenido));
        // The index is captured by value. By reference, the callbacks would read a loop variable
        // that no longer exists when the row is clicked.
        col->addWidget(filaDeLineaPresupuesto(
            lineas[i], contenido, [this, i] { editarLinea(i); }, [this, i] { quitarLinea(i); }));
    }
    col->addStretch(1);
    // Set before the height is adjusted, since ajustarAltoDeLineas() measures this widget to know
    // what the rows need.
    m_contenidoLineas = contenido;
    m_listaLineas->setWidget(contenido);
    ajustarAltoDeLineas();
    renderTotales();
}

void PresupuestoFormScreen::ajustarAltoDeLineas() {
    // In two columns the block takes the free height and the list scrolls by itself, so the
    // minimum left by a narrow layout is removed.
    if (m_ancha) {
        m_bloqueLineas->setMinimumHeight(0);
        m_bloqueLineas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        return;
    }
    // In one column the lines take what they need and the column scrolls, a list scrolling inside a scrolling page
    // being hard to drive; a fixed room for a few lines left an empty strip under two. That is also all they ask for
    // (the list's own guess, from its wrapped descriptions, is taller); a tall window gives them the rest.
    // A wrapped text asks for more than it takes: each part's height at its width.
    const auto altoA = [](const QWidget* w, int ancho) {
        w->ensurePolished();  // lines just made have not taken the theme's fonts yet
        // The width can still be 0 before the first layout; the size hint then serves until the
        // viewport's resize brings a real width and this is measured again.
        return w->hasHeightForWidth() && ancho > 0 ? w->heightForWidth(ancho) : w->sizeHint().height();
    };
    const QMargins m = m_bloqueLineas->layout()->contentsMargins();
    // Adds up what the block holds. With margins of 12, a notice of 60, a spacing of 8 and rows of
    // 140, the minimum is 220; without the notice its spacing goes too, leaving 152.
    int alto = m.top() + m.bottom();
    // isVisibleTo() tells whether the notice would show once its block does. isVisible() would say
    // no while the page is being built, and the notice would be left out of the sum.
    if (m_aviso->isVisibleTo(m_bloqueLineas))
        alto += altoA(m_aviso, m_listaLineas->width()) + m_bloqueLineas->layout()->spacing();
    // Before the first render there is no content to measure, and the text for an empty list
    // stands in for it.
    const bool conLineas = m_paginasLineas->currentWidget() == m_listaLineas && m_contenidoLineas;
    // The viewport's width, not the list's: it is what the rows really get once a scroll bar has
    // taken its part.
    alto += altoA(conLineas ? m_contenidoLineas : m_sinLineas, m_listaLineas->viewport()->width());
    m_bloqueLineas->setMinimumHeight(alto);
    m_bloqueLineas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
}

void PresupuestoFormScreen::renderTotales() {
    const Totales t = totalesActuales();
    // The test is on the amount, not on the typed text. With no discount the subtotal would repeat
    // the total, so both rows go and the total stays alone.
    const bool conDescuento = t.descuento > 0;
    m_filaSubtotal->setVisible(conDescuento);
    m_filaDescuento->setVisible(conDescuento);
    m_valorSubtotal->setText(pesosDeCentavos(t.subtotal));
    // Shows the percentage as typed, so "12,5" reads "Descuento 12,5%" and does not change under
    // the person's fingers.
    m_etiquetaDescuento->setText(QStringLiteral("Descuento ") + m_descuento->text() + QStringLiteral("%"));
    m_valorDescuento->setText(QStringLiteral("- ") + pesosDeCentavos(t.descuento));
    m_valorTotal->setText(pesosDeCentavos(t.total));
}

// Brings the dropdown, the title and the arrow in line with m_dias and the checked state. The
// title carries the validity so that it can be read with the section folded.
void PresupuestoFormScreen::renderPlegable() {
    for (int i = 0; i < m_validez->count(); ++i)
        if (m_validez->itemData(i).toLongLong() == m_dias) m_validez->setCurrentIndex(i);
    const bool abierto = m_tituloPlegable->isChecked();
    const QString titulo =
        QStringLiteral("Validez, descuento y observaciones (") + etiquetaDeValidez(m_dias) + QStringLiteral(")");
    m_tituloPlegable->setText(titulo);
    m_tituloPlegable->setAccessibleName(titulo);
    m_textoPlegable->setText(titulo);
    m_flechaPlegable->setPixmap(pixmapMaterial(abierto ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                               AppTheme::color(this, C::textoSecundario), kIconoPlegable,
                                               devicePixelRatioF()));
    m_cuerpoPlegable->setVisible(abierto);
}

// ------------------------------------------------------------------------------------ actions

void PresupuestoFormScreen::agregarArticulo(const ArticuloModel& articulo) {
    // Starts with one unit and the article's price as both list price and price; a special price
    // can come only from a later change to the second.
    const Linea nueva{articulo.id, articulo.descripcion, articulo.precio, articulo.precio, 1};
    // The dialog and the redraw are handed over as callbacks, so m_lineas decides whether to ask
    // and when there is something new to draw.
    m_lineas.agregar(
        this, nueva,
        [this](Linea l, bool esNueva) { return PresupuestoLineaDialog::editarLinea(this, std::move(l), esNueva); },
        [this] { renderLineas(); });
}

// `indice` is a position at the last render, valid because the rows are rebuilt after a change of
// lines.
void PresupuestoFormScreen::editarLinea(int indice) {
    m_lineas.editar(
        this, indice,
        [this](Linea l, bool esNueva) { return PresupuestoLineaDialog::editarLinea(this, std::move(l), esNueva); },
        [this] { renderLineas(); });
}

void PresupuestoFormScreen::quitarLinea(int indice) {
    // Removes without asking. Unlike adding and editing, no callback is passed, so the redraw is
    // called here.
    m_lineas.quitar(indice);
    renderLineas();
}

void PresupuestoFormScreen::elegirCliente(const std::optional<ClienteModel>& cliente) {
    // guardar() reads the customer from this member; the field is told what to show. An empty
    // value clears both, and the quote is then saved without a customer.
    m_cliente = cliente;
    m_campoCliente->setCliente(cliente);
    // A customer's own discount fills only an empty field; clearing the customer leaves what is there.
    if (cliente && cliente->porcentajeDescuento > 0 && m_descuento->text().trimmed().isEmpty())
        m_descuento->setText(QString::number(cliente->porcentajeDescuento));
}

void PresupuestoFormScreen::guardar() {
    // A second press while a save is running is dropped, which keeps one form from starting two
    // writes at once.
    if (ocupado()) return;
    if (m_lineas.isEmpty()) {
        mostrarSnack(kAgregaUnArticulo, kDuracionAviso);
        return;
    }
    // Checked before anything is sent. The lines stay as they are, so the person can lower a
    // quantity or a price and try again.
    if (totalesActuales().superaElMaximo) {
        mostrarSnack(kTotalSuperaElMaximo);
        return;
    }
    QList<LineaPresupuesto> lineas;
    for (const Linea& l : m_lineas.lineas())
        lineas.append(LineaPresupuesto::deFormulario(l.articuloId, l.cantidad, l.precioLista, l.precio, esEdicion()));
    const std::optional<QString> clienteId = m_cliente ? std::optional<QString>(m_cliente->id) : std::nullopt;
    // The form's 0, no expiry, becomes an absent value; 15 is sent as 15.
    const std::optional<qint64> dias = m_dias == 0 ? std::nullopt : std::optional<qint64>(m_dias);
    // Taken from the same calculation that fills the totals on screen, so the text is not
    // interpreted a second way for the save.
    const double porcentaje = totalesActuales().porcentaje;
    const std::optional<QString> id = m_presupuesto ? std::optional<QString>(m_presupuesto->id) : std::nullopt;

    // The lists are reloaded after a save also when the page was left meanwhile, and after a creation that may
    // have been taken although its answer was lost; the stored quote's own page after a save.
    // A new quote has no page of its own yet: only an edited one's is read again. Both through the save's reload,
    // which is skipped once the container is gone (the write may end after the page and its container).
    // The repository is held by the task itself while the write runs.
    auto enviar = [](PresupuestosRepository repo, IdDeAccion accion, std::optional<QString> id,
                     std::optional<QString> clienteId, std::optional<qint64> dias, QList<LineaPresupuesto> lineas,
                     QString observaciones, double porcentaje) -> QCoro::Task<PresupuestoModel> {
        // A stored id chooses the update, and its absence the creation, the one that carries the
        // action's id. The lambda captures nothing and takes values as parameters, because a
        // coroutine keeps its parameters but not the captures of a lambda that has already gone
        // when guardar() returns.
        co_return co_await (
            id ? repo.actualizar(*id, clienteId, dias, std::move(lineas), std::move(observaciones), porcentaje)
               : repo.crear(std::move(accion), clienteId, dias, std::move(lineas), std::move(observaciones),
                            porcentaje));
    };
    // m_accion is copied and not renewed here, so pressing save again after a failed creation
    // sends the same action and not a new one.
    guardarYCerrar(this, m_ref,
                   enviar(m_ref.read(presupuestosRepositoryProvider), m_accion, id, clienteId, dias, std::move(lineas),
                          m_observaciones->text(), porcentaje),
                   {.recargar =
                        [id](ProviderContainer& c) {
                            // Uses the container it is given and its own copy of the id, not the
                            // page, which may already be closed when this runs.
                            c.invalidate(presupuestosListProvider);
                            if (id) c.invalidate(presupuestoDetailProvider(*id));
                        },
                    .tambienTrasElFallo = id ? nullptr : esEscrituraIncierta,
                    .devuelveElRegistro = true},
                   [this, edicion = esEdicion()](const std::exception_ptr& error) {
                       // An edit gets the prefix and the request's error. A creation uses another
                       // message builder, since it can also fail without knowing whether the quote
                       // was stored.
                       const QString prefijo = QStringLiteral("No se pudo guardar: ");
                       mostrarSnack(edicion ? prefijo + mensajeDeFalloDeSolicitud(error)
                                            : mensajeDeFalloDeRegistro(error, prefijo, QStringLiteral("el presupuesto"),
                                                                       Genero::masculino));
                   });
}
