/*
 * Lets the user choose how many units of each sold line to return and sends them as a credit note.
 * The sale fixes the lines once, in the constructor, and the notes already made for it arrive
 * later through a subscription that sums what was returned per line. Each change, whether from a
 * button or from those notes, ends in renderLinea, which keeps the choice within what is available
 * and refreshes the row. On saving, guardar collects the lines with a quantity and hands the
 * request to guardarYCerrar. The lines must be built before the subscription, because its handler
 * renders them.
 */
#include "screens/notas_credito/nota_credito_form_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "models/nota_credito_item_draft.h"
#include "providers/clientes_providers.h"
#include "providers/notas_credito_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using C = AppTheme::Color;

namespace {

// The content grows up to this width; in a wider window the rest stays empty on both sides.
constexpr int kAnchoDeNotaCredito = 860;

QToolButton* botonCantidad(const QString& icono, const QString& nombre, const QString& texto, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nombre);
    // The button shows just an icon, so this text is its only wording for assistive tools.
    b->setAccessibleName(texto);
    b->setIcon(iconoMaterial(icono, AppTheme::color(b, C::primario)));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

NotaCreditoFormScreen::NotaCreditoFormScreen(VentaModel venta, QWidget* parent)
    : Screen(parent), m_venta(std::move(venta)) {
    setObjectName(QStringLiteral("NotaCreditoFormScreen"));
    auto* capa = columnaSinMargenes(this);
    // A sale without a number gets a dash, which makes the title end in "venta #-".
    const QString numero = m_venta.numero ? QString::number(*m_venta.numero) : QStringLiteral("-");
    m_barra = new BarraDePagina(this, QStringLiteral("Nota de crédito — venta #") + numero);
    capa->addWidget(m_barra);

    auto* centro = new QHBoxLayout;
    centro->setContentsMargins(Espacio::xxl, Espacio::xl, Espacio::xxl, Espacio::xxl);
    auto* contenido = new QWidget(this);
    contenido->setMaximumWidth(kAnchoDeNotaCredito);
    centro->addWidget(contenido);
    capa->addLayout(centro, 1);
    auto* col = columnaSinMargenes(contenido);

    auto* indicacion =
        etiquetaDeTema(QStringLiteral("Elegí cuánto devolver de cada artículo:"), AppFonts::estilo(Texto::lectura),
                       AppTheme::Rol::textoPrincipal, contenido, "indicacion");
    indicacion->setWordWrap(true);
    col->addWidget(indicacion);
    col->addSpacing(Espacio::s);

    col->addWidget(construirLista(contenido), 1);
    col->addSpacing(Espacio::m);

    m_motivo = new AppTextField(QStringLiteral("Motivo de la devolución"), contenido);
    m_motivo->setObjectName(QStringLiteral("motivo"));
    col->addWidget(m_motivo);
    col->addSpacing(Espacio::l);
    m_generar = botonDePie(
        QStringLiteral("Generar nota de crédito"), [this] { guardar(); }, "generar", contenido);
    col->addWidget(m_generar);
    // The button follows the busy state of the page, the same state that guardar checks before it
    // starts.
    connect(this, &Screen::ocupadoChanged, m_generar, &PrimaryButton::setBusy);

    // Comes last because alCargarNotas writes into the labels and buttons of every line.
    m_ref.watch(notasCreditoPorVentaProvider(m_venta.id),
                [this](const AsyncValue<QList<NotaCreditoModel>>& v) { alCargarNotas(v); });
}

// The returnable lines of the sale in a scroll area, a divider between two.
QScrollArea* NotaCreditoFormScreen::construirLista(QWidget* padre) {
    auto* scroll = areaDesplazable("lineas", Desplazamiento::ambos, padre);
    auto* lista = new QWidget;
    auto* filas = columnaSinMargenes(lista);
    // A sale without items is treated as an empty list: the form opens without lines and guardar
    // stops at its first message.
    const QList<VentaItemModel> items = m_venta.items.value_or(QList<VentaItemModel>{});
    // Every item gets a line, even one that was returned in full before. The index is thus the
    // same in the sale and in m_cantidadesADevolver, and the buttons rely on it: skipping an item
    // here, or removing a line later, would make them change the wrong one.
    for (int i = 0; i < items.size(); ++i) {
        const VentaItemModel& item = items[i];
        if (i > 0) {
            auto* d = new QFrame(lista);
            d->setProperty("divisor", true);
            filas->addWidget(d);
        }
        Linea l = construirLinea(item, i, lista);
        filas->addWidget(l.fila);
        // Stores a copy of the line, whose pointers lead to the same widgets; from here on the
        // stored one holds the chosen quantity.
        m_cantidadesADevolver.push_back(l);
    }
    filas->addStretch(1);
    scroll->setWidget(lista);
    return scroll;
}

// One line: the article and what was sold, and the quantity to return between "-" and "+".
NotaCreditoFormScreen::Linea NotaCreditoFormScreen::construirLinea(const VentaItemModel& item, int i, QWidget* lista) {
    Linea l{.ventaItemId = item.id, .vendidos = item.cantidad};
    l.fila = new QWidget(lista);
    l.fila->setObjectName(QStringLiteral("lineaDevolucion"));
    l.fila->setProperty("ventaItemId", item.id);
    auto* h = new QHBoxLayout(l.fila);
    h->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    h->setSpacing(Espacio::s);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    auto* titulo = etiquetaDeTema(item.articuloDescripcion, AppFonts::estilo(Texto::lectura),
                                  AppTheme::Rol::textoPrincipal, l.fila, "titulo");
    titulo->setWordWrap(true);
    textos->addWidget(titulo);
    // Left empty, like the quantity below: renderLinea writes both texts.
    l.subtitulo =
        etiquetaDeTema({}, AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, l.fila, "subtitulo");
    textos->addWidget(l.subtitulo);
    h->addLayout(textos, 1);
    l.menos =
        botonCantidad(QStringLiteral("remove"), QStringLiteral("menos"), QStringLiteral("Devolver uno menos"), l.fila);
    h->addWidget(l.menos);
    l.cantidad =
        etiquetaDeTema({}, AppFonts::estilo(Texto::destacado), AppTheme::Rol::textoPrincipal, l.fila, "cantidad");
    // Keeps "-" and "+" from shifting when the number gains a digit, as long as it fits in this
    // width.
    l.cantidad->setMinimumWidth(28);
    l.cantidad->setAlignment(Qt::AlignCenter);
    h->addWidget(l.cantidad);
    l.mas = botonCantidad(QStringLiteral("add"), QStringLiteral("mas"), QStringLiteral("Devolver uno más"), l.fila);
    h->addWidget(l.mas);
    // The slots keep the index and not a reference to the line, because this one is a local that
    // is returned by value and the stored lines may move while the container grows.
    connect(l.menos, &QToolButton::clicked, this, [this, i] { cambiar(i, -1); });
    connect(l.mas, &QToolButton::clicked, this, [this, i] { cambiar(i, +1); });
    return l;
}

QWidget* NotaCreditoFormScreen::fila(const QString& ventaItemId) const {
    const Linea* l = linea(ventaItemId);
    return l ? l->fila : nullptr;
}

// An id that is not in the sale gives 0, the same as a line with nothing chosen.
qint64 NotaCreditoFormScreen::cantidadADevolver(const QString& ventaItemId) const {
    const Linea* l = linea(ventaItemId);
    return l ? l->aDevolver : 0;
}

qint64 NotaCreditoFormScreen::disponibles(const QString& ventaItemId) const {
    const Linea* l = linea(ventaItemId);
    return l ? disponiblesDe(*l) : 0;
}

// Searches in the order of the sale and returns the first match, or null. The pointer leads into
// m_cantidadesADevolver, so it holds only while no line is added or removed.
const NotaCreditoFormScreen::Linea* NotaCreditoFormScreen::linea(const QString& ventaItemId) const {
    for (const Linea& l : m_cantidadesADevolver)
        if (l.ventaItemId == ventaItemId) return &l;
    return nullptr;
}

// Sold minus already returned, never below zero: 5 sold and 2 returned leave 3, while 6 returned
// would leave 0 and not -1. A line without earlier returns has all its units available.
qint64 NotaCreditoFormScreen::disponiblesDe(const Linea& linea) const {
    return std::max<qint64>(0, linea.vendidos - m_devueltos.value(linea.ventaItemId, 0));
}

// Adds up the returns from scratch on each call, so a reload does not count a note twice. The sums
// run over all notes: one that returned 1 of a line and another that returned 2 of it give 3. A
// note without items adds nothing.
void NotaCreditoFormScreen::alCargarNotas(const AsyncValue<QList<NotaCreditoModel>>& notas) {
    // Before they first load, or when they failed, nothing counts as returned: the backend's answer decides.
    m_devueltos.clear();
    // The error is checked first, so a value still held beside an error is not used.
    const QList<NotaCreditoModel>* lista = notas.hasError() ? nullptr : notas.valueOrNull();
    if (lista) {
        for (const NotaCreditoModel& nota : *lista)
            for (const NotaCreditoItemModel& item : nota.items.value_or(QList<NotaCreditoItemModel>{}))
                m_devueltos[item.ventaItemId] += item.cantidad;
    }
    // Runs without a list too, because clearing the sums may have made more units available.
    for (Linea& l : m_cantidadesADevolver) renderLinea(l);
}

void NotaCreditoFormScreen::cambiar(int indice, qint64 delta) {
    Linea& l = m_cantidadesADevolver[indice];
    const qint64 nueva = l.aDevolver + delta;
    // A step out of range changes nothing: with 5 sold, 2 returned and 3 chosen, "+" would give 4,
    // above the 3 available. The disabled buttons prevent this as well, but the check does not
    // depend on them.
    if (nueva < 0 || nueva > disponiblesDe(l)) return;
    l.aDevolver = nueva;
    renderLinea(l);
}

// Changes the line as well as its widgets. The limit is applied first, so that the text and the
// buttons show the corrected quantity: if 4 were chosen and only 3 remain, it shows 3 with "+"
// disabled.
void NotaCreditoFormScreen::renderLinea(Linea& l) {
    const qint64 disponibles = disponiblesDe(l);
    // The choice never stays above what is available, also when earlier notes arrive after it was made.
    l.aDevolver = std::min(l.aDevolver, disponibles);
    QString subtitulo = QStringLiteral("Vendidos: ") + QString::number(l.vendidos);
    // Shown just when something was returned before: 5 sold and 2 returned read "Vendidos: 5 ·
    // Disponibles: 3".
    if (disponibles < l.vendidos) subtitulo += QStringLiteral(" · Disponibles: ") + QString::number(disponibles);
    l.subtitulo->setText(subtitulo);
    l.cantidad->setText(QString::number(l.aDevolver));
    l.menos->setEnabled(l.aDevolver > 0);
    l.mas->setEnabled(l.aDevolver < disponibles);
}

void NotaCreditoFormScreen::guardar() {
    // A press while the page is busy is dropped, so the same note is not sent twice.
    if (ocupado()) return;
    QList<NotaCreditoItemDraft> items;
    // Lines left at 0 are not part of the note, and a note without any line is refused below.
    for (const Linea& l : std::as_const(m_cantidadesADevolver))
        if (l.aDevolver > 0) items.push_back({l.ventaItemId, l.aDevolver});
    if (items.isEmpty()) {
        mostrarSnack(QStringLiteral("Indicá al menos una cantidad a devolver"));
        return;
    }
    // A reason made of spaces alone counts as missing.
    const QString motivo = m_motivo->text().trimmed();
    if (motivo.isEmpty()) {
        mostrarSnack(QStringLiteral("Contá el motivo de la devolución"));
        return;
    }
    // The repository is copied into the request, which runs to its end even if the form closes meanwhile.
    auto pedido = [](NotasCreditoRepository repo, IdDeAccion accion, QString id, QList<NotaCreditoItemDraft> items,
                     QString motivo) -> QCoro::Task<NotaCreditoModel> {
        // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own
        // frame, but captures live in the lambda object, which is gone when guardar returns.
        co_return co_await repo.crear(std::move(accion), std::move(id), std::move(items), std::move(motivo));
    };
    // Copied out of the sale for the reload callback, which must not depend on the form.
    const QString id = m_venta.id;
    guardarYCerrar(this, m_ref,
                   pedido(m_ref.read(notasCreditoRepositoryProvider), m_accion, id, std::move(items), motivo),
                   {.recargar =
                        [id, clienteId = m_venta.clienteId](ProviderContainer& c) {
                            // The callback gets the container as an argument and captures only
                            // values, not the page. It drops what the new note makes stale: the
                            // notes of this sale, which also feed this form's sums, and the sale's
                            // detail.
                            c.invalidate(notasCreditoPorVentaProvider(id));
                            c.invalidate(notasCreditoListProvider);  // the section's list has it too
                            c.invalidate(ventaDetailProvider(id));
                            // The customer's account is reloaded too; the id was copied when the
                            // request was prepared.
                            recargarCuentaDeCliente(c, clienteId);
                        },
                    .tambienTrasElFallo = esEscrituraIncierta,
                    .avisoAlCerrar = QStringLiteral("Nota de crédito generada")},
                   [this](const std::exception_ptr& fallo) {
                       // Uses the page itself, unlike the reload callback, because the message
                       // appears on the form.
                       mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo generar: "),
                                                             QStringLiteral("la nota de crédito"), Genero::femenino,
                                                             QStringLiteral("la venta")));
                   });
}
