/*
 * Shows the electronic invoice of one sale and runs the actions on it. render() derives the whole
 * view from the sale, the watched flag that invoicing is active and the busy state: without a
 * voucher it can offer the request button, with one it shows the box as authorised, rejected or
 * waiting. The invoice and link requests are coroutines that report through callbacks tied to the
 * open section, and share one busy mark so that only one runs at a time. Printing and sharing are
 * free functions that refuse a voucher without authorisation.
 */
#include "screens/comun/factura_arca_seccion.h"

#include "core/async/lanzar.h"
#include "core/formato/fechas.h"
#include "core/network/direccion_segura.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "documentos/nombre_de_archivo.h"
#include "providers/arca_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/boton_de_documento.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <utility>

using C = AppTheme::Color;

// The box of a voucher: a card tinted with its state's colour (fill at 8 %, border at 40 %).
class CajaDeEstadoFactura : public TarjetaDeEstado {
public:
    // The warning colour is only the starting one: render() sets the colour of the voucher's state
    // before it shows the box.
    explicit CajaDeEstadoFactura(QWidget* parent)
        : TarjetaDeEstado({C::advertencia, 0.08}, {C::advertencia, 0.4}, Radio::tarjeta, parent) {}
};

// A filled button whose icon becomes a small spinner while its request runs.
class BotonConEspera : public QPushButton {
public:
    BotonConEspera(const QString& texto, const QString& icono, QWidget* parent)
        : QPushButton(texto, parent), m_icono(icono) {
        // Muted: the button is disabled while it spins.
        m_spinner = new Spinner(kLado, AppTheme::color(this, C::textoSecundario), 2, this);
        // The spinner lies on top of the button, so it has to let the mouse through for the button
        // to react over its whole surface.
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->hide();
        setIconSize(QSize(kLado, kLado));
        // Sets the first icon through the same path as later changes, so the constructor needs no
        // icon code of its own.
        setCargando(false);
    }
    void setCargando(bool cargando) {
        if (cargando) {
            // A transparent pixmap of the icon's size keeps its room, so the text doesn't move and
            // the button keeps its width while the spinner stands there.
            QPixmap nada(kLado, kLado);
            nada.fill(Qt::transparent);
            setIcon(QIcon(nada));
        } else {
            setIcon(iconoMaterial(m_icono, AppTheme::color(this, C::sobreColor), kLado));
        }
        m_spinner->setVisible(cargando);
        ubicar();
    }
    // isVisible() is also false while a parent is hidden, so this tells whether the spinner is on
    // screen, not just what setCargando() last received.
    bool cargando() const { return m_spinner->isVisible(); }

protected:
    // The spinner is in no layout, so its place has to be worked out again whenever the button's
    // size changes.
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        ubicar();
    }

private:
    static constexpr int kLado = 16;
    // Where the style draws the icon: the icon and the text are centred together, 4 pixels apart.
    void ubicar() {
        // With a text 92 pixels wide the group measures 16 + 4 + 92 = 112; in a button of 140 by
        // 40 the spinner goes to x = (140 - 112) / 2 = 14 and y = (40 - 16) / 2 = 12.
        const int grupo = kLado + 4 + fontMetrics().horizontalAdvance(text());
        m_spinner->move((width() - grupo) / 2, (height() - kLado) / 2);
    }

    QString m_icono;
    Spinner* m_spinner;
};

namespace {

const QString kSinAutorizar = QStringLiteral("ARCA no la autorizó todavía.");

// Treats an empty text like a missing one, so that value_or() at the callers falls back to their
// default in both cases.
std::optional<QString> textoNoVacio(const std::optional<QString>& t) { return t && !t->isEmpty() ? t : std::nullopt; }

// The invoice request. It holds no reference to the section: `avisar`, `fallo` and the busy guard only act
// while the section is shown, `onActualizar` runs after every answer.
template <typename Avisar, typename Fallo>
QCoro::Task<void> pedirFactura(ArcaRepository repo, QString ventaId, Avisar avisar, Fallo fallo,
                               std::function<void()> onActualizar, WidgetConTareas::Ocupacion ocupado) {
    // `ocupado` is never used by name: as a parameter it lives in the coroutine's frame, which
    // keeps the section busy until the request has ended, by whichever path.
    std::exception_ptr error;
    std::optional<ComprobanteArcaModel> comprobante;
    try {
        comprobante = co_await repo.facturar(std::move(ventaId));
    } catch (...) {
        error = std::current_exception();
    }
    // Failures are reported outside the try block, so an exception thrown by a callback isn't
    // mistaken for a failed request. Past this point the voucher is certainly set.
    if (error) {
        fallo(mensajeDeFalloDeSolicitud(error));
        co_return;
    }
    avisar(*comprobante);
    // Reached even when the voucher came back pending or rejected, since the owner has to learn of
    // that state too.
    if (onActualizar) onActualizar();
}

// Fetches the invoice's link and either copies it or opens the WhatsApp address that came with it.
// A refused address and a failed launch are caught together with a failed request, so all three
// end in `fallo`. Only copying announces its success. The clipboard and the launcher are plain
// pointers that must outlive the request.
template <typename Copiado, typename Fallo>
QCoro::Task<void> pedirEnlace(ArcaRepository repo, QString ventaId, bool soloCopiar, Clipboard* portapapeles,
                              UrlLauncher* navegador, Copiado copiado, Fallo fallo,
                              WidgetConTareas::Ocupacion ocupado) {
    std::exception_ptr error;
    try {
        const ArcaEnlaceFactura enlace = co_await repo.enlaceFactura(std::move(ventaId));
        if (soloCopiar) {
            portapapeles->setText(enlace.enlace);
        } else {
            // Opened by the system's handler: never a file or a local program, only the web or WhatsApp.
            const std::optional<QUrl> whatsapp = direccionSegura(enlace.whatsapp, true);
            if (!whatsapp)
                throw std::runtime_error("No se pudo abrir WhatsApp: la dirección que mandó el servidor no es segura.");
            co_await navegador->launch(*whatsapp);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        fallo(mensajeDeFalloDeSolicitud(error));
    else if (soloCopiar)
        copiado();
}

}  // namespace

FacturaArcaSeccion::FacturaArcaSeccion(VentaModel venta, std::function<void()> onActualizar, QWidget* parent)
    : WidgetConTareas(parent), m_venta(std::move(venta)), m_onActualizar(std::move(onActualizar)) {
    setObjectName(QStringLiteral("FacturaArcaSeccion"));
    auto* raiz = columnaSinMargenes(this);

    m_filaPedir = new QWidget(this);
    auto* filaPedir = filaSinMargenes(m_filaPedir);
    m_pedir = botonDeDocumento(QStringLiteral("Hacer factura electrónica"), QStringLiteral("receipt"), "contorno",
                               "hacerFactura", m_filaPedir);
    filaPedir->addWidget(m_pedir);
    filaPedir->addStretch(1);
    raiz->addWidget(m_filaPedir);

    raiz->addWidget(construirCaja());

    // Apart from m_pedir, the buttons connected below are created by construirCaja(), so the box
    // has to be built before this point.
    connect(m_pedir, &QPushButton::clicked, this, [this] { facturar(); });
    connect(m_reintentar, &QPushButton::clicked, this, [this] { facturar(); });
    connect(m_whatsapp, &QPushButton::clicked, this, [this] { enviarWhatsApp(false); });
    connect(m_copiar, &QPushButton::clicked, this, [this] { enviarWhatsApp(true); });
    // Printing and sharing take the sale by value, so a later setVenta() doesn't alter a document
    // already under way. They don't set the busy mark, and render() leaves their buttons enabled.
    connect(m_imprimirA4, &QPushButton::clicked, this, [this] { lanzar(imprimirFactura(m_ref.container(), m_venta)); });
    connect(m_ticket, &QPushButton::clicked, this,
            [this] { lanzar(imprimirFactura(m_ref.container(), m_venta, {.ticket = true})); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { lanzar(compartirFactura(m_ref.container(), m_venta)); });
    // Starting or ending a request changes no data of the sale, so this is what disables the
    // buttons and turns the spinner on and off.
    connect(this, &WidgetConTareas::ocupadoChanged, this, [this] { render(); });

    m_ref.watch(arcaEstadoProvider, [this](const AsyncValue<ArcaEstado>& estado) {
        // While the state is loading, or if it has no value, invoicing counts as inactive and the
        // request button stays hidden. The value is tested before `activo` is read from it.
        m_facturacionActiva = !estado.isLoading() && estado.valueOrNull() && estado.valueOrNull()->activo;
        render();
    });
}

// The invoice's box: its state with the test mark, the detail, and the actions on the invoice.
QWidget* FacturaArcaSeccion::construirCaja() {
    // Creates the widgets once, with the title and detail empty; render() later fills them in and
    // picks which actions show.
    m_caja = new CajaDeEstadoFactura(this);
    m_caja->setObjectName(QStringLiteral("cajaFactura"));
    auto* col = new QVBoxLayout(m_caja);
    col->setContentsMargins(16, 14, 16, 16);
    col->setSpacing(Espacio::s);
    auto* filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(Espacio::s);
    m_icono = new QLabel(m_caja);
    m_icono->setObjectName(QStringLiteral("icono"));
    filaTitulo->addWidget(m_icono);
    m_titulo = etiquetaDeTema(QString(), AppFonts::estilo(Texto::lecturaFuerte), AppTheme::Rol::textoPrincipal, m_caja,
                              "titulo");
    filaTitulo->addWidget(m_titulo);
    m_prueba = etiquetaDeTema(QStringLiteral("Prueba"), AppFonts::estilo(Texto::pequenoFuerte),
                              AppTheme::Rol::facturaChip, m_caja, "prueba");
    filaTitulo->addWidget(m_prueba);
    filaTitulo->addStretch(1);
    col->addLayout(filaTitulo);
    m_detalle = new QLabel(m_caja);
    m_detalle->setObjectName(QStringLiteral("detalle"));
    m_detalle->setFont(AppFonts::estilo(Texto::cuerpo));
    m_detalle->setWordWrap(true);
    // Lets the person select the detail with the mouse, for example to copy the CAE or ARCA's
    // error text.
    m_detalle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_detalle);

    auto* acciones = new QWidget(m_caja);
    auto* flujo = new FilaEnvolvente(acciones, 8, 8);
    m_imprimirA4 =
        botonDeDocumento(QStringLiteral("Imprimir A4"), QStringLiteral("print"), "relleno", "imprimirA4", acciones);
    m_ticket =
        botonDeDocumento(QStringLiteral("Ticket 80 mm"), QStringLiteral("receipt"), "contorno", "ticket", acciones);
    m_whatsapp =
        botonDeDocumento(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("chat"), "tonal", "whatsapp", acciones);
    m_copiar =
        botonDeDocumento(QStringLiteral("Copiar enlace"), QStringLiteral("link"), "texto", "copiarEnlace", acciones);
    m_pdf = botonDeDocumento(QStringLiteral("PDF"), QStringLiteral("picture_as_pdf"), "texto", "pdf", acciones);
    // Made by hand because it needs the spinner of BotonConEspera, so its object name, variant and
    // cursor are set here.
    m_reintentar = new BotonConEspera(QStringLiteral("Reintentar ahora"), QStringLiteral("refresh"), acciones);
    m_reintentar->setObjectName(QStringLiteral("reintentar"));
    m_reintentar->setProperty("variante", QStringLiteral("relleno"));
    m_reintentar->setCursor(Qt::PointingHandCursor);
    // The cast gives every element of the list the same pointer type, without which the loop's
    // list couldn't be deduced.
    for (QPushButton* b :
         {m_imprimirA4, m_ticket, m_whatsapp, m_copiar, m_pdf, static_cast<QPushButton*>(m_reintentar)})
        flujo->addWidget(b);
    col->addWidget(acciones);
    return m_caja;
}

// A request already running isn't affected: it carries its own copy of the sale's id.
void FacturaArcaSeccion::setVenta(VentaModel venta) {
    m_venta = std::move(venta);
    render();
}

void FacturaArcaSeccion::render() {
    const std::optional<ComprobanteArcaModel>& c = m_venta.comprobanteArca;
    if (!c) {
        m_caja->hide();
        // A first invoice can be requested only with invoicing active and for a sale that is
        // neither voided nor still waiting to be synchronised.
        m_filaPedir->setVisible(m_facturacionActiva && !m_venta.estaAnulada() && !m_venta.pendienteSync);
        m_pedir->setEnabled(!ocupado());
        return;
    }
    m_filaPedir->hide();

    // These defaults describe a waiting voucher. The pending branch only adds the detail, and a
    // voucher in none of the three states keeps the waiting look with its detail label hidden.
    C color = C::advertencia;
    QString icono = QStringLiteral("hourglass_empty");
    QString titulo = c->nombreTipo + QStringLiteral(": esperando a ARCA");
    std::optional<QString> detalle;
    AppTheme::Rol rolDetalle = AppTheme::Rol::textoSecundario;
    if (c->autorizado()) {
        color = C::exito;
        icono = QStringLiteral("verified");
        titulo = c->nombreTipo + QStringLiteral(" ") + c->numeroCompleto.value_or(QString());
        detalle = QStringLiteral("CAE ") + c->cae.value_or(QString()) + QStringLiteral(" · vence el ") +
                  (c->caeVence ? fechaCorta(*c->caeVence) : QString());
        rolDetalle = AppTheme::Rol::textoPrincipal;
    } else if (c->rechazado()) {
        color = C::error;
        icono = QStringLiteral("error_outline");
        titulo = c->nombreTipo + QStringLiteral(": ARCA la rechazó");
        detalle = c->error.value_or(QString());
        rolDetalle = AppTheme::Rol::textoDeError;
    } else if (c->pendiente()) {
        // A pending voucher that carries an error text shows that text; otherwise it gets the
        // default explanation.
        detalle = textoNoVacio(c->error).value_or(QStringLiteral("Se pide sola apenas ARCA responda."));
    }
    m_caja->setColor(color);
    m_icono->setPixmap(pixmapMaterial(icono, AppTheme::color(this, color), 24, devicePixelRatioF()));
    m_titulo->setText(titulo);
    m_prueba->setVisible(c->esPrueba());
    m_detalle->setText(detalle.value_or(QString()));
    m_detalle->setVisible(detalle && !detalle->isEmpty());
    AppTheme::aplicarRol(m_detalle, rolDetalle);

    const bool autorizado = c->autorizado();
    // Printing, sending and the PDF need an authorised voucher. A rejected or waiting one gets
    // only the retry button, which makes the same request as the first button.
    for (QPushButton* b : {m_imprimirA4, m_ticket, m_whatsapp, m_copiar, m_pdf}) b->setVisible(autorizado);
    m_reintentar->setVisible(!autorizado);
    m_whatsapp->setEnabled(!ocupado());
    m_copiar->setEnabled(!ocupado());
    m_reintentar->setEnabled(!ocupado());
    m_reintentar->setCargando(ocupado());
    m_caja->show();
}

// The returned voucher isn't written to m_venta: the owner is told through m_onActualizar and has
// to hand over the updated sale. Both callbacks are wrapped with mientrasAbierta() because they
// use `this` after the request.
void FacturaArcaSeccion::facturar() {
    if (ocupado()) return;
    auto avisar = mientrasAbierta([this](const ComprobanteArcaModel& c) {
        // An authorised voucher raises no message; any other shows its own error or, lacking one,
        // the default text.
        if (!c.autorizado()) mostrarSnack(textoNoVacio(c.error).value_or(kSinAutorizar));
    });
    auto fallo = mientrasAbierta([this](const QString& mensaje) { mostrarSnack(mensaje); });
    lanzar(pedirFactura(m_ref.read(arcaRepositoryProvider), m_venta.id, std::move(avisar), std::move(fallo),
                        m_onActualizar, marcarOcupado()));
}

// Serves both link buttons: `soloCopiar` chooses the clipboard over opening WhatsApp. It shares
// the busy check with facturar(), so it does nothing while an invoice is being requested.
void FacturaArcaSeccion::enviarWhatsApp(bool soloCopiar) {
    if (ocupado()) return;
    auto copiado = mientrasAbierta([this] { mostrarSnack(QStringLiteral("Enlace copiado")); });
    auto fallo = mientrasAbierta([this](const QString& mensaje) { mostrarSnack(mensaje); });
    lanzar(pedirEnlace(m_ref.read(arcaRepositoryProvider), m_venta.id, soloCopiar, &m_ref.read(portapapelesProvider),
                       &m_ref.read(navegadorWebProvider), std::move(copiado), std::move(fallo), marcarOcupado()));
}

// A type "Factura B" with the number "0001-00000012" gives "Factura B 0001-00000012.pdf", which
// then goes through nombreDeArchivoSeguro().
QString archivoFactura(const ComprobanteArcaModel& c) {
    return documentos::nombreDeArchivoSeguro(c.nombreTipo + QStringLiteral(" ") + c.numeroCompleto.value_or(QString()) +
                                             QStringLiteral(".pdf"));
}

FacturaSinAutorizar::FacturaSinAutorizar()
    : std::runtime_error("La factura no está autorizada por ARCA (no tiene CAE): no se puede imprimir ni compartir.") {}

namespace {
// The authorised state alone isn't enough: a CAE that is missing or made only of spaces is refused
// as well, so no document is produced without its code.
void exigirAutorizada(const ComprobanteArcaModel& c) {
    if (!c.autorizado() || !c.cae || c.cae->trimmed().isEmpty()) throw FacturaSinAutorizar();
}
}  // namespace

// A sale without a voucher ends quietly, while an unauthorised one throws to whoever awaits the
// task. The container is taken by reference and must outlive the coroutine; the sale is the
// coroutine's own copy.
QCoro::Task<void> imprimirFactura(ProviderContainer& contenedor, VentaModel venta, OpcionesFacturaPdf opciones) {
    if (!venta.comprobanteArca) co_return;
    exigirAutorizada(*venta.comprobanteArca);
    PdfPrinting& impresion = contenedor.read(impresionPdfProvider);
    // Awaits the issuer's data instead of reading its current value, so printing asked for while
    // it is still loading waits for it.
    const ArcaEstado emisor = co_await contenedor.read(arcaEstadoProvider.future());
    const ComprobanteArcaModel comprobante = *venta.comprobanteArca;
    const documentos::Documento documento = documentoDeFactura(comprobante, emisor, venta, opciones);
    co_await impresion.printPages(documento.paraImprimir(), archivoFactura(comprobante));
}

QCoro::Task<void> compartirFactura(ProviderContainer& contenedor, VentaModel venta) {
    if (!venta.comprobanteArca) co_return;
    exigirAutorizada(*venta.comprobanteArca);
    PdfPrinting& impresion = contenedor.read(impresionPdfProvider);
    const ArcaEstado emisor = co_await contenedor.read(arcaEstadoProvider.future());
    // Copied before the sale is moved into facturaPdf() below, because the file name still needs
    // the voucher afterwards.
    const ComprobanteArcaModel comprobante = *venta.comprobanteArca;
    const QByteArray pdf = co_await facturaPdf(comprobante, emisor, std::move(venta));
    co_await impresion.sharePdf(pdf, archivoFactura(comprobante));
}
