/*
 * Shows one quote in full and carries out what can be done with it, from printing and sharing to
 * converting or voiding. The page watches the quote's provider: a loaded value rebuilds the
 * content through render(), and a second watch keeps the copy the actions work on, dropping it
 * after an error. Writes go out as coroutines holding their own repository and id, then invalidate
 * providers, so a changed state comes back through the watch instead of by touching widgets.
 * Permissions and the busy flag are applied in one place, actualizarAcciones(), which has to run
 * after each rebuild.
 */
#include "screens/presupuestos/presupuesto_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/texto.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/direccion_segura.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"
#include "documentos/nombre_de_archivo.h"
#include "documentos/presupuesto_pdf.h"
#include "providers/base/plataforma_providers.h"
#include "providers/presupuestos_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/detalle_de_documento.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAnchoDelPresupuesto = 760;
constexpr int kIconoDelAvisoCliente = 22;
constexpr int kTamanoTituloTotal = 18;
constexpr int kTamanoMontoTotal = 22;
constexpr qreal kOpacidadDelAviso = 0.10;
// The customer reads the quote too: its texts can be copied, its amounts read as "$ 1.234,50".
constexpr detalle_de_documento::Escritura kEscritura{true, pesosDeCentavos, Texto::lecturaFuerte};

const ConvertirEnVentaDialog::Textos kTextosConversion{
    QStringLiteral("Convertir en venta"),
    QStringLiteral("Este presupuesto no tiene cliente asociado, no se puede facturar a cuenta corriente.")};

// The icon's colour is looked up in the parent's theme once, at creation. The caller picks one
// that suits the variant, such as sobrePrimario on the filled button and primario on the outlined
// ones.
QPushButton* botonDelPresupuesto(const QString& texto, const char* variante, const QString& icono, C color,
                                 const char* nombre, QWidget* padre) {
    QPushButton* b = botonDeVariante(texto, variante, nombre, padre);
    b->setIcon(iconoMaterial(icono, AppTheme::color(padre, color), 18));
    b->setAccessibleName(texto);
    return b;
}

// A block that opens with the rows' divider, `aire` above it and under it (named `nombre`, its layout in `col`).
QWidget* bloqueTrasDivisor(const char* nombre, int aire, QVBoxLayout*& col) {
    // `col` is only an output: bloqueVacio() points it at the new block's layout, and the caller
    // goes on adding rows through it.
    QWidget* bloque = PaginaDeDetalle::bloqueVacio(nombre, col);
    col->setContentsMargins(0, aire, 0, 0);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(aire);
    return bloque;
}

// The document of the quote: the logo fetched first (none when it cannot be had).
QCoro::Task<documentos::Documento> documentoDelPresupuesto(PresupuestoModel p) {
    // The quote is taken by value, so the coroutine owns it across the wait for the logo. Without
    // a business the address stays empty and the document is built all the same.
    std::optional<QString> logo;
    if (p.comercio) logo = p.comercio->logoUrl;
    std::optional<QByteArray> bytes = co_await logoDelComercio(std::move(logo));
    co_return documentoDePresupuesto(p, bytes);
}

// Print or share; the facade is taken before the first wait, so the page may close meanwhile.
QCoro::Task<void> imprimirPresupuesto(PdfPrinting& impresion, PresupuestoModel p, QString archivo) {
    // `impresion` is held by reference and has to outlive both waits; the quote and the file name
    // are the coroutine's own. The document stays in the coroutine's frame until printing has
    // finished.
    const documentos::Documento documento = co_await documentoDelPresupuesto(std::move(p));
    co_await impresion.printPages(documento.paraImprimir(), std::move(archivo));
}

QCoro::Task<void> compartirPresupuesto(PdfPrinting& impresion, PresupuestoModel p, QString archivo) {
    const documentos::Documento documento = co_await documentoDelPresupuesto(std::move(p));
    co_await impresion.sharePdf(documento.pdf(), std::move(archivo));
}

}  // namespace

// ---- The customer's reaction ------------------------------------------------------------------------------

std::optional<AvisoCliente::Caso> AvisoCliente::casoDe(const PresupuestoModel& p) {
    // The customer's answer goes first, so an accepted quote that is no longer in force still says
    // it was accepted. Expiry counts only while the quote is in force and hides whether it was
    // opened. After that the later event wins: a quote with a link that has been opened gives
    // abierto, not enviado. With no answer, expiry, opening or link there is no notice.
    if (p.aceptado()) return Caso::aceptado;
    if (p.rechazado()) return Caso::rechazado;
    if (p.estaVigente() && p.vencido) return Caso::vencido;
    if (p.vistoAt) return Caso::abierto;
    if (p.enlace) return Caso::enviado;
    return std::nullopt;
}

// For example 5 March at 14:07 gives "05/03 a las 14:07". The year is left out, and the time is
// written in whatever zone `momento` carries, with no conversion here.
QString AvisoCliente::cuando(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM")) + QStringLiteral(" a las ") +
           momento.toString(QStringLiteral("HH:mm"));
}

QString AvisoCliente::textoDe(const PresupuestoModel& p, Caso caso) {
    // An answer without its time says when it came as nothing rather than inventing one.
    const auto respondido = [&p] {
        return p.respondidoAt && p.respondidoAt->isValid() ? QStringLiteral(" el ") + cuando(*p.respondidoAt)
                                                           : QString();
    };
    switch (caso) {
    case Caso::aceptado: {
        // Accepted on 5 March at 14:07 and still in force, it reads "El cliente lo aceptó el 05/03
        // a las 14:07. Ya podés convertirlo en venta." The second sentence depends on the same
        // test, estaVigente(), under which construirPie() creates the convert button.
        QString t = QStringLiteral("El cliente lo aceptó") + respondido() + QStringLiteral(".");
        if (p.estaVigente()) t += QStringLiteral(" Ya podés convertirlo en venta.");
        return t;
    }
    case Caso::rechazado:
        return QStringLiteral("El cliente lo rechazó") + respondido() + QStringLiteral(".");
    case Caso::vencido:
        return QStringLiteral("Está vencido. Duplicalo para mandarle uno con los precios de hoy.");
    case Caso::abierto:
        // `vistoAt` is read without a test because casoDe() gives abierto only when it is set; a
        // caller that passes its own case has to keep to that.
        return QStringLiteral("El cliente lo abrió el ") + cuando(*p.vistoAt) + QStringLiteral(".");
    case Caso::enviado:
        return QStringLiteral("Enviado: el cliente todavía no lo abrió.");
    }
    // Reached only by a value outside the enum. With no default in the switch, the compiler can
    // warn when a new case is left without a text.
    return {};
}

AvisoCliente* AvisoCliente::crear(const PresupuestoModel& presupuesto, QWidget* parent) {
    const std::optional<Caso> caso = casoDe(presupuesto);
    // Null means there is nothing to tell, so the caller has to test the result before adding it
    // to a layout.
    return caso ? new AvisoCliente(presupuesto, *caso, parent) : nullptr;
}

// The card starts in the primary colour and the switch replaces it with the colour of the case.
// The switch has to come before the icon is drawn, because the pixmap takes its colour from
// color().
AvisoCliente::AvisoCliente(const PresupuestoModel& p, Caso caso, QWidget* parent)
    : TarjetaDeEstado({C::primario, kOpacidadDelAviso}, {C::primario, 0}, Radio::control, parent), m_caso(caso) {
    setObjectName(QStringLiteral("AvisoCliente"));
    QString icono;
    switch (caso) {
    case Caso::aceptado:
        icono = QStringLiteral("check_circle"), setColor(C::exito);
        break;
    case Caso::rechazado:
        icono = QStringLiteral("cancel"), setColor(C::error);
        break;
    case Caso::vencido:
        icono = QStringLiteral("event_busy"), setColor(C::advertencia);
        break;
    case Caso::abierto:
        icono = QStringLiteral("visibility"), setColor(C::primario);
        break;
    case Caso::enviado:
        icono = QStringLiteral("schedule_send"), setColor(C::textoSecundario);
        break;
    }
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::m, Espacio::m, Espacio::m, Espacio::m);
    fila->setSpacing(10);
    auto* glifo = new QLabel(this);
    glifo->setObjectName(QStringLiteral("icono"));
    // A pixmap does not tell which glyph it shows, so the name is kept beside it as a property.
    glifo->setProperty("icono", icono);
    // Drawn at the display's pixel ratio, so the icon stays sharp on scaled screens.
    glifo->setPixmap(pixmapMaterial(icono, AppTheme::color(this, color()), kIconoDelAvisoCliente, devicePixelRatioF()));
    fila->addWidget(glifo, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::xs);
    textos->addWidget(PaginaDeDetalle::textoSeleccionable(textoDe(p, caso), AppFonts::estilo(Texto::cuerpo),
                                                          AppTheme::Rol::textoPrincipal, "texto"));
    // The customer's own words stand in quotes and italics, apart from the sentence written by the
    // page. This test also guards the dereference below, since the comment is optional.
    if (tieneTexto(p.respuestaComentario)) {
        QFont cursiva = AppFonts::estilo(Texto::cuerpo);
        cursiva.setItalic(true);
        textos->addWidget(
            PaginaDeDetalle::textoSeleccionable(QStringLiteral("\"") + *p.respuestaComentario + QStringLiteral("\""),
                                                cursiva, AppTheme::Rol::textoPrincipal, "comentario"));
    }
    fila->addLayout(textos, 1);
}

// ---- The page ---------------------------------------------------------------------------------------------

QString PresupuestoDetailScreen::archivo(const PresupuestoModel& p) {
    // Quote 42 for Ana gives "Presupuesto 42 - Ana.pdf"; without a customer name it is
    // "Presupuesto 42.pdf". The customer's name is free text and may hold characters a file name
    // cannot, so the complete name, extension included, passes through nombreDeArchivoSeguro()
    // last.
    QString nombre = QStringLiteral("Presupuesto ") + QString::number(p.numero);
    if (p.clienteNombre && !p.clienteNombre->isEmpty()) nombre += QStringLiteral(" - ") + *p.clienteNombre;
    return documentos::nombreDeArchivoSeguro(nombre + QStringLiteral(".pdf"));
}

QString PresupuestoDetailScreen::fecha(const std::optional<QDate>& dia) {
    // An absent or invalid day gives an empty text, so callers that put words before the date test
    // it first.
    return dia && dia->isValid() ? dia->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool PresupuestoDetailScreen::direccionAdmitida(const QUrl& direccion, bool whatsapp) {
    // The address is checked in its fully encoded form. `whatsapp` is passed on to the check:
    // copiarEnlace() sends false, enviarWhatsApp() true.
    return direccionSegura(direccion.toString(QUrl::FullyEncoded), whatsapp).has_value();
}

// The column of the data page, centred and at most kAnchoDelPresupuesto wide; render() fills it.
QWidget* PresupuestoDetailScreen::construirColumna() {
    QWidget* fondo =
        lienzo(kAnchoDelPresupuesto, QMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l), m_columna, "columna");
    m_contenido = new QWidget;
    m_contenido->setObjectName(QStringLiteral("contenido"));
    m_columna->addWidget(m_contenido);
    // Takes up the spare height, which keeps a short quote at the top of the window.
    m_columna->addStretch(1);
    return fondo;
}

void PresupuestoDetailScreen::construirAcciones() {
    m_accionEditar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar"), "accionEditar");
    m_accionDuplicar =
        agregarAccion(QStringLiteral("content_copy"), QStringLiteral("Duplicar con precios de hoy"), "accionDuplicar");
    connect(m_accionEditar, &QToolButton::clicked, this, &PresupuestoDetailScreen::editar);
    connect(m_accionDuplicar, &QToolButton::clicked, this, &PresupuestoDetailScreen::duplicar);
}

PresupuestoDetailScreen::PresupuestoDetailScreen(QString presupuestoId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Presupuesto"), parent), m_presupuestoId(std::move(presupuestoId)) {
    setObjectName(QStringLiteral("PresupuestoDetailScreen"));
    // The title-bar actions and the column have to exist before the watches below, whose callbacks
    // reach actualizarAcciones() and render() and use those pointers without a test.
    construirAcciones();
    ponerColumna(construirColumna());

    // The busy flag changes without the quote or the user changing, so it needs its own way to
    // refresh the buttons.
    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        // Two separate permissions: the first governs editing, duplicating and converting, the
        // second only voiding. A user may hold one without the other.
        m_puedeVender = puede(usuario, Permiso::ingresarVentas);
        m_puedeDevolver = puede(usuario, Permiso::ingresarDevoluciones);
        actualizarAcciones();
    });
    panel()->watch(m_ref, presupuestoDetailProvider(m_presupuestoId), [this](const PresupuestoModel& p) { render(p); });
    // The title-bar actions need a loaded quote: none before the first load, none after a failed one.
    m_ref.watch(presupuestoDetailProvider(m_presupuestoId), [this](const AsyncValue<PresupuestoModel>& v) {
        // The error is tested first, so a failure drops the quote even if the state still carries
        // an earlier value. A state with neither an error nor a value changes nothing, and the
        // actions keep the last quote.
        if (v.hasError())
            m_presupuesto.reset();
        else if (const PresupuestoModel* p = v.valueOrNull())
            m_presupuesto = *p;
        actualizarAcciones();
    });
}

void PresupuestoDetailScreen::actualizarAcciones() {
    // Visibility says what the quote and the user's permissions allow; enabling says only whether
    // a request is running. Keeping them apart means a button turns grey during a request instead
    // of disappearing and moving the others.
    const bool libre = !ocupado();
    m_accionEditar->setVisible(m_presupuesto && m_presupuesto->editable() && m_puedeVender);
    // Unlike editing, duplicating does not ask for editable(): a quote that can no longer be
    // changed can still be the model for a new one.
    m_accionDuplicar->setVisible(m_presupuesto && m_puedeVender);
    m_accionEditar->setEnabled(libre);
    m_accionDuplicar->setEnabled(libre);
    // The two foot buttons exist only while the drawn quote is in force; otherwise both pointers
    // are null.
    if (m_convertir) {
        m_convertir->setVisible(m_puedeVender);
        m_convertir->setEnabled(libre);
    }
    if (m_anular) {
        m_anular->setVisible(m_puedeDevolver);
        m_anular->setEnabled(libre);
    }
}

void PresupuestoDetailScreen::render(const PresupuestoModel& p) {
    // Set here as well as in the second watch, so the update at the end works on the quote just
    // drawn, whichever watch is called first.
    m_presupuesto = p;
    QVBoxLayout* col = nullptr;
    // The blocks are built anew for each value and not updated in place, so no row of the earlier
    // quote can stay behind.
    QWidget* contenido = bloqueVacio("contenido", col);
    col->addWidget(construirCabecera(p));
    col->addWidget(construirBotones(p));
    col->addWidget(construirLineas(p));
    col->addWidget(construirTotales(p));
    col->addWidget(construirPie(p));
    // The new content is complete before it takes the old one's place.
    reemplazar(m_columna, m_contenido, contenido);
    // The foot buttons have just been created and know nothing yet of permissions or of a running
    // request. Without this call a user who may not sell would see "Convertir en venta".
    actualizarAcciones();
}

QWidget* PresupuestoDetailScreen::construirCabecera(const PresupuestoModel& p) {
    QVBoxLayout* col = nullptr;
    QWidget* bloque = bloqueVacio("cabecera", col);
    col->setSpacing(Espacio::xs);

    auto* filaNumero = new QHBoxLayout;
    filaNumero->setSpacing(Espacio::m);
    filaNumero->addWidget(textoSeleccionable(QStringLiteral("Presupuesto #") + QString::number(p.numero),
                                             AppFonts::estilo(Texto::tituloFuerte), AppTheme::Rol::titulo, "numero"),
                          1);
    auto* chip = new EstadoPresupuestoChip(p, false);
    // Replaces the name the chip gives itself in its constructor, estadoPresupuesto.
    chip->setObjectName(QStringLiteral("chipEstado"));
    filaNumero->addWidget(chip, 0, Qt::AlignVCenter);
    col->addLayout(filaNumero);

    // Either date may be missing, and joining a list avoids a stray separator. With both, a quote
    // reads "01/03/2025 · Válido hasta el 15/03/2025", and once expired "01/03/2025 · Venció el
    // 15/03/2025".
    QStringList fechas;
    if (p.createdAt && p.createdAt->isValid()) fechas << fecha(p.createdAt->date());
    if (p.validoHasta && p.validoHasta->isValid())
        fechas << (p.vencido ? QStringLiteral("Venció") : QStringLiteral("Válido hasta")) + QStringLiteral(" el ") +
                      fecha(p.validoHasta);
    col->addWidget(textoSeleccionable(fechas.join(QStringLiteral(" · ")), AppFonts::estilo(Texto::cuerpo),
                                      AppTheme::Rol::textoSecundario, "fechas"));
    // The layout already leaves xs between widgets, so adding m - xs brings the whole gap to m.
    col->addSpacing(Espacio::m - Espacio::xs);

    // The gap under the notice is added only together with it; otherwise the customer's data would
    // sit lower on quotes without one.
    if (AvisoCliente* aviso = AvisoCliente::crear(p)) {
        col->addWidget(aviso);
        col->addSpacing(Espacio::m - Espacio::xs);
    }
    const QFont lectura = AppFonts::estilo(Texto::lectura);
    if (tieneTexto(p.clienteNombre))
        col->addWidget(textoSeleccionable(QStringLiteral("Cliente: ") + *p.clienteNombre, lectura,
                                          AppTheme::Rol::textoPrincipal, "cliente"));
    if (tieneTexto(p.vendedorNombre))
        col->addWidget(textoSeleccionable(QStringLiteral("Cargado por: ") + *p.vendedorNombre, lectura,
                                          AppTheme::Rol::textoPrincipal, "vendedor"));
    // The reason needs both conditions: a text left in the field of a quote that is not voided
    // stays hidden.
    if (p.estaAnulado() && tieneTexto(p.motivoAnulacion))
        col->addWidget(textoSeleccionable(QStringLiteral("Motivo de anulación: ") + *p.motivoAnulacion, lectura,
                                          AppTheme::Rol::textoDeError, "motivoAnulacion"));
    col->addSpacing(Espacio::m);
    return bloque;
}

// Printing and sharing are offered in every state, while sending and copying the link need a quote
// in force. None of the four is kept as a member, so actualizarAcciones() does not reach them:
// they stay enabled while a request runs and do not depend on the user's permissions.
QWidget* PresupuestoDetailScreen::construirBotones(const PresupuestoModel& p) {
    auto* bloque = new QWidget;
    bloque->setObjectName(QStringLiteral("botones"));
    auto* fila = new FilaEnvolvente(bloque, Espacio::s, Espacio::s);
    fila->setAlineacionVertical(Qt::AlignVCenter);  // the text button is shorter than the others
    QPushButton* imprimir = botonDelPresupuesto(QStringLiteral("Imprimir"), "relleno", QStringLiteral("print"),
                                                C::sobrePrimario, "imprimir", bloque);
    QPushButton* compartir = botonDelPresupuesto(QStringLiteral("Compartir PDF"), "contorno",
                                                 QStringLiteral("picture_as_pdf"), C::primario, "compartirPdf", bloque);
    fila->addWidget(imprimir);
    fila->addWidget(compartir);
    connect(imprimir, &QPushButton::clicked, this, &PresupuestoDetailScreen::imprimir);
    connect(compartir, &QPushButton::clicked, this, &PresupuestoDetailScreen::compartirPdf);
    if (p.estaVigente()) {
        QPushButton* whatsapp = botonDelPresupuesto(QStringLiteral("Enviar por WhatsApp"), "contorno",
                                                    QStringLiteral("chat"), C::primario, "enviarWhatsApp", bloque);
        QPushButton* copiar = botonDelPresupuesto(QStringLiteral("Copiar enlace"), "texto", QStringLiteral("link"),
                                                  C::primario, "copiarEnlace", bloque);
        fila->addWidget(whatsapp);
        fila->addWidget(copiar);
        connect(whatsapp, &QPushButton::clicked, this, &PresupuestoDetailScreen::enviarWhatsApp);
        connect(copiar, &QPushButton::clicked, this, &PresupuestoDetailScreen::copiarEnlace);
    }
    return bloque;
}

QWidget* PresupuestoDetailScreen::construirLineas(const PresupuestoModel& p) {
    QVBoxLayout* col = nullptr;
    QWidget* bloque = bloqueTrasDivisor("lineas", Espacio::m, col);
    col->addWidget(textoSeleccionable(QStringLiteral("Artículos"), AppFonts::estilo(Texto::encabezado),
                                      AppTheme::Rol::titulo, "tituloArticulos"));
    col->addSpacing(Espacio::xs);
    // The items are optional: a quote that came without them shows the heading and no rows.
    for (const PresupuestoItemModel& item : p.items.value_or(QList<PresupuestoItemModel>()))
        col->addWidget(detalle_de_documento::linea("lineaPresupuesto", item.articuloDescripcion, item.cantidad,
                                                   item.precioUnitario, item.subtotal, kEscritura));
    return bloque;
}

QWidget* PresupuestoDetailScreen::construirTotales(const PresupuestoModel& p) {
    QVBoxLayout* col = nullptr;
    QWidget* bloque = bloqueTrasDivisor("totales", Espacio::s, col);
    // An absent or zero discount leaves only the total row. The total below is the quote's own
    // figure and is not worked out from these rows, so an absent subtotal, shown as 0, does not
    // alter it. Amounts are in centavos: a total of 123450 reads "$ 1.234,50".
    if (p.descuento && *p.descuento > 0)
        detalle_de_documento::filasDeDescuento(col, p.subtotal.value_or(0), *p.descuento, kEscritura);
    col->addWidget(detalle_de_documento::filaDeTotales("filaTotal", QStringLiteral("Total"), pesosDeCentavos(p.total),
                                                       AppFonts::font(kTamanoTituloTotal, 700),
                                                       AppFonts::font(kTamanoMontoTotal, 700)));
    return bloque;
}

QWidget* PresupuestoDetailScreen::construirPie(const PresupuestoModel& p) {
    QVBoxLayout* col = nullptr;
    QWidget* bloque = bloqueVacio("pie", col);
    col->setContentsMargins(0, Espacio::l, 0, 0);
    col->setSpacing(Espacio::s);
    if (tieneTexto(p.observaciones)) {
        QFont titulo = AppFonts::estilo(Texto::lectura);
        titulo.setWeight(QFont::DemiBold);
        col->addWidget(textoSeleccionable(QStringLiteral("Observaciones"), titulo, AppTheme::Rol::textoPrincipal,
                                          "tituloObservaciones"));
        col->addWidget(textoSeleccionable(*p.observaciones, AppFonts::estilo(Texto::lectura),
                                          AppTheme::Rol::textoPrincipal, "observaciones"));
        col->addSpacing(Espacio::s);
    }
    // The buttons of the previous render go away with the old content, so the pointers are cleared
    // before anything else can use them. When the quote has stopped being in force they stay null,
    // and actualizarAcciones() skips them.
    m_convertir = nullptr;
    m_anular = nullptr;
    if (p.estaVigente()) {
        m_convertir = botonDeVariante(QStringLiteral("Convertir en venta"), "relleno", "convertirEnVenta", bloque);
        m_convertir->setFixedHeight(kAltoDeBotonAlPie);
        // The height is fixed and the width expands, so both buttons fill the column one under the
        // other.
        m_convertir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_anular = botonDeVariante(QStringLiteral("Anular"), "contornoError", "anular", bloque);
        m_anular->setFixedHeight(kAltoDeBotonAlPie);
        m_anular->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        col->addWidget(m_convertir);
        col->addWidget(m_anular);
        connect(m_convertir, &QPushButton::clicked, this, &PresupuestoDetailScreen::convertirAVenta);
        connect(m_anular, &QPushButton::clicked, this, &PresupuestoDetailScreen::anular);
    }
    return bloque;
}

// ---- Actions ----------------------------------------------------------------------------------------------

void PresupuestoDetailScreen::editar() {
    // The quote is empty before the first load and after a failed one, and the form is built from
    // its value.
    if (ocupado() || !m_presupuesto) return;
    // Whatever the form hands back, the quote is read again.
    abrirYRecargar(this, new PresupuestoFormScreen(*m_presupuesto),
                   [this] { m_ref.invalidate(presupuestoDetailProvider(m_presupuestoId)); });
}

void PresupuestoDetailScreen::duplicar() {
    if (ocupado() || !m_presupuesto) return;
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](PresupuestosRepository repo, IdDeAccion accion, QString id) -> QCoro::Task<PresupuestoModel> {
        // `pedido` captures nothing and takes all it needs as parameters: those are copied into
        // the coroutine, while captures would be lost with the lambda when duplicar() returns.
        co_return co_await repo.duplicar(std::move(accion), std::move(id));
    };
    // The busy mark is held by the success callback, so the page stays busy for as long as
    // alTerminar() keeps that callback. The list is invalidated through the container and not
    // through the page. The action's id is a member and not made at the click, so a second try
    // from this page goes out under it too.
    alTerminar(
        trasEscribir(
            pedido(m_ref.read(presupuestosRepositoryProvider), m_duplicado, m_presupuestoId), m_ref.container(),
            [](ProviderContainer& c) { c.invalidate(presupuestosListProvider); }, esEscrituraIncierta),
        [this, ocupacion = marcarOcupado()](const PresupuestoModel& nuevo) {
            // Taken before replace(), which removes this page from the navigator; the message is
            // then shown on the navigator, where it outlasts the page. Null means the page is no
            // longer in one, and there is nothing to replace.
            AppNavigator* nav = navegador();
            if (!nav) return;
            nav->replace(this, new PresupuestoDetailScreen(nuevo.id));
            ::mostrarSnack(nav, QStringLiteral("Se creó el presupuesto #") + QString::number(nuevo.numero) +
                                    QStringLiteral(" con los precios de hoy."));
        },
        [this](const std::exception_ptr& fallo) {
            // The noun and its gender go along because the wording is shared and has to agree with
            // it in Spanish.
            mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo duplicar: "),
                                                  QStringLiteral("el presupuesto"), Genero::masculino));
        });
}

void PresupuestoDetailScreen::pedirEnlace(std::function<void(const EnlacePresupuesto&)> usar) {
    // The notice and the state change once the link exists: the quote is read again.
    auto pedido = [](PresupuestosRepository repo, QString id) -> QCoro::Task<EnlacePresupuesto> {
        co_return co_await repo.enlace(std::move(id));
    };
    // A local copy, so that the invalidation captures the id and not the page, which may have
    // closed by then.
    const QString id = m_presupuestoId;
    // `usar` runs only when the link was obtained; a failure is reported here, once for both
    // callers. No busy mark is taken, so the rest of the page stays usable meanwhile.
    alTerminar(trasEscribir(pedido(m_ref.read(presupuestosRepositoryProvider), id), m_ref.container(),
                            [id](ProviderContainer& c) { c.invalidate(presupuestoDetailProvider(id)); }),
               std::move(usar), [this](const std::exception_ptr& fallo) {
                   mostrarSnack(QStringLiteral("No se pudo crear el enlace: ") + mensajeDeFalloDeSolicitud(fallo));
               });
}

void PresupuestoDetailScreen::copiarEnlace() {
    // The link is asked for at each click, even when the loaded quote already carries one.
    pedirEnlace([this](const EnlacePresupuesto& enlace) {
        // The customer opens what is copied: only a web address is handed on.
        if (!direccionAdmitida(QUrl(enlace.enlace), false)) {
            mostrarSnack(
                QStringLiteral("No se pudo crear el enlace: la dirección que mandó el servidor no es segura."));
            return;
        }
        m_ref.read(portapapelesProvider).setText(enlace.enlace);
        mostrarSnack(QStringLiteral("Enlace copiado. Pegalo en un mail o mensaje."), 4000);
    });
}

void PresupuestoDetailScreen::enviarWhatsApp() {
    pedirEnlace([this](const EnlacePresupuesto& enlace) {
        // The answer holds two addresses: this one opens the chat, while copiarEnlace() uses the
        // plain link.
        const QUrl direccion(enlace.whatsapp);
        // The system's handler would also start a local program for a file address: only https and whatsapp.
        if (!direccionAdmitida(direccion, true)) {
            mostrarSnack(QStringLiteral("No se pudo abrir WhatsApp: la dirección que mandó el servidor no es segura."));
            return;
        }
        // The lambda is a temporary that is gone at the end of this statement, while its coroutine
        // may still be waiting. It therefore captures nothing and receives the launcher and the
        // address as parameters; a captured address would be read after its destruction.
        lanzar([](UrlLauncher& navegador, QUrl url) -> QCoro::Task<void> {
            co_await navegador.launch(std::move(url));  // its answer is not used
        }(m_ref.read(navegadorWebProvider), direccion));
    });
}

void PresupuestoDetailScreen::imprimir() {
    if (!m_presupuesto) return;
    // The quote is copied into the coroutine, so a reload while the logo is being fetched does not
    // change what gets printed, and the file name matches the same quote.
    lanzar(imprimirPresupuesto(m_ref.read(impresionPdfProvider), *m_presupuesto, archivo(*m_presupuesto)));
}

void PresupuestoDetailScreen::compartirPdf() {
    // Without a loaded quote there is neither a document nor a file name to make.
    if (!m_presupuesto) return;
    lanzar(compartirPresupuesto(m_ref.read(impresionPdfProvider), *m_presupuesto, archivo(*m_presupuesto)));
}

void PresupuestoDetailScreen::convertirAVenta() {
    if (!m_presupuesto) return;
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](PresupuestosRepository repo, IdDeAccion accion, QString id,
                     QString forma) -> QCoro::Task<VentaModel> {
        co_return co_await repo.convertirAVenta(std::move(accion), std::move(id), std::move(forma));
    };
    // This wrapper is not a coroutine: it copies its captures into the parameters of pedido(), so
    // the task it returns stays valid after the wrapper is gone. The action's id is captured once,
    // before the payment method is known, and each call goes out under it.
    auto convertir = [pedido, repo = m_ref.read(presupuestosRepositoryProvider), accion = m_conversion,
                      id = m_presupuestoId](QString forma) { return pedido(repo, accion, id, std::move(forma)); };
    // Whether there is a customer is judged by the name having text. The second text of
    // kTextosConversion is for a quote without one, which cannot be charged to an account.
    convertirEnVenta(this, kTextosConversion, tieneTexto(m_presupuesto->clienteNombre), std::move(convertir),
                     m_ref.container(), [id = m_presupuestoId](ProviderContainer& c) {
                         c.invalidate(presupuestoDetailProvider(id));
                         c.invalidate(presupuestosListProvider);
                         c.invalidate(ventasListProvider);  // the new sale is there
                     });
}

void PresupuestoDetailScreen::anular() {
    if (ocupado() || !m_presupuesto) return;
    // The reason arrives later, through the callback, and a request may have started in between.
    // That is why enviarAnulacion() tests the busy flag again instead of relying on the test
    // above.
    pedirMotivoDeAnulacion(QStringLiteral("Anular presupuesto"),
                           [this](const QString& motivo) { enviarAnulacion(motivo); });
}

void PresupuestoDetailScreen::enviarAnulacion(const QString& motivo) {
    if (ocupado()) return;  // a second confirmation while the first request runs
    // No message: the page reloads and shows "Anulado" and the reason.
    enviarAnulacionPor(m_ref.read(presupuestosRepositoryProvider), m_presupuestoId, motivo,
                       [id = m_presupuestoId](ProviderContainer& c) {
                           c.invalidate(presupuestoDetailProvider(id));
                           c.invalidate(presupuestosListProvider);
                       });
}
