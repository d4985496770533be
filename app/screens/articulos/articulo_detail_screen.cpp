/*
 * Shows one article with its stock movements, and lets a user with the right permission edit it or
 * adjust its stock. Data flows in through provider watches set up in the constructor: the article
 * fills one block, the history another, and the user decides whether the actions are visible. An
 * adjustment goes from the dialog to enviarAjuste, which writes it through the repository and
 * invalidates the providers, so new figures reach the page by the same watches and are not patched
 * in by hand. The state shared between these paths is the last known article, the permission and
 * m_ajuste.
 */
#include "screens/articulos/articulo_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/imagen_de_articulo.h"
#include "screens/articulos/movimiento_stock_item.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/pagina_de_detalle.h"
#include "sesion/usuario_actual.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// The day is the one `t` holds in its own time zone; no conversion is made here.
QString fechaCortaLocal(const QDateTime& t) { return t.date().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// The column of the data page: the article's block and its history, each filled as its data comes.
QWidget* ArticuloDetailScreen::construirColumna() {
    // The bottom margin leaves room for the floating button, so the last movement can be scrolled
    // clear of it.
    QWidget* fondo =
        lienzo(kAnchoDeColumna, QMargins(Espacio::l, Espacio::l, Espacio::l, BotonFlotante::kEspacioAlPie), m_columna);
    // Both blocks start as empty placeholders. That fixes their order in the column whichever data
    // comes first; render and renderMovimientos later put the filled blocks in their place.
    m_datos = bloqueVacio();
    m_datos->setObjectName(QStringLiteral("datos"));
    m_columna->addWidget(m_datos);
    m_columna->addWidget(divisorDeBloques());
    m_columna->addWidget(textoSeleccionable(QStringLiteral("Historial de movimientos"),
                                            AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo,
                                            "tituloHistorial"));
    m_columna->addSpacing(Espacio::s);
    m_movimientos = bloqueVacio();
    m_movimientos->setObjectName(QStringLiteral("movimientos"));
    m_columna->addWidget(m_movimientos);
    m_columna->addStretch(1);
    return fondo;
}

ArticuloDetailScreen::ArticuloDetailScreen(QString articuloId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Detalle del artículo"), parent), m_articuloId(std::move(articuloId)) {
    setObjectName(QStringLiteral("ArticuloDetailScreen"));
    m_accionEditar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar"), "accionEditar");
    connect(m_accionEditar, &QToolButton::clicked, this, &ArticuloDetailScreen::editar);
    // The column and the floating button have to exist before the watches below, whose callbacks
    // replace the blocks and show or hide the button.
    ponerColumna(construirColumna());

    m_botonAjustar = BotonFlotante::extendido(QStringLiteral("tune"), QStringLiteral("Ajustar stock"), "ajustarStock");
    m_botonAjustar->flotarSobre(this);
    // Hidden until actualizarAcciones runs with a known permission, so it does not show to a user
    // who may not use it.
    m_botonAjustar->hide();
    connect(m_botonAjustar, &QPushButton::clicked, this, &ArticuloDetailScreen::ajustarStock);

    // The permission is kept in a member because render also applies it, at a moment when no user
    // is at hand.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        m_puedeModificar = puede(usuario, Permiso::modificarArticulos);
        actualizarAcciones();
    });
    // Watched apart from the panel, so a history that fails to load leaves the article on screen.
    m_ref.watch(articuloMovimientosProvider(m_articuloId),
                [this](const AsyncValue<QList<MovimientoStockModel>>& v) { renderMovimientos(v); });
    // The panel hands render a loaded article, while the second watch of the same provider
    // receives the whole AsyncValue with its loading and error states.
    panel()->watch(m_ref, articuloDetailProvider(m_articuloId), [this](const ArticuloModel& a) { render(a); });
    // The edit action keeps the article known through a reload and after a failed one.
    m_ref.watch(articuloDetailProvider(m_articuloId), [this](const AsyncValue<ArticuloModel>& v) {
        if (const ArticuloModel* a = v.valueOrNull()) m_articulo = *a;
    });
}

// Called both when the user changes and when the article is drawn, so the result is the same
// whichever arrives first.
void ArticuloDetailScreen::actualizarAcciones() {
    m_accionEditar->setVisible(m_puedeModificar);
    m_botonAjustar->setVisible(m_puedeModificar);
}

void ArticuloDetailScreen::render(const ArticuloModel& a) {
    m_articulo = a;
    // The block is rebuilt from nothing on each call, so a line whose value has gone, such as the
    // brand, cannot linger from the previous article.
    auto* bloque = bloqueVacio();
    // The cast is unchecked: it relies on bloqueVacio giving its widget a QVBoxLayout. The same
    // holds in renderMovimientos.
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    col->setSpacing(Espacio::xs);
    // A missing or blank address adds no image widget, so no gap is left for it.
    if (a.imagenUrl && !a.imagenUrl->trimmed().isEmpty()) {
        col->addWidget(new ImagenDeArticulo(a.imagenUrl->trimmed(), Espacio::m - Espacio::xs));
    }
    col->addWidget(
        textoSeleccionable(a.descripcion, AppFonts::estilo(Texto::tituloFuerte), AppTheme::Rol::titulo, "descripcion"));
    col->addSpacing(Espacio::s - Espacio::xs);

    const QFont lectura = AppFonts::estilo(Texto::lectura);
    // Captures by reference, which is fine only because the lambda is used within this call and
    // never stored.
    const auto linea = [&](const QString& texto, const char* nombre) {
        col->addWidget(textoSeleccionable(texto, lectura, AppTheme::Rol::textoPrincipal, nombre));
    };
    // An unknown stock reads "-", while a known stock of zero reads "0".
    linea(QStringLiteral("Stock actual: ") + (a.stockActual ? QString::number(*a.stockActual) : QStringLiteral("-")),
          "stock");
    linea(QStringLiteral("Precio de costo: ") + pesosPlano(a.precioCosto), "precioCosto");
    linea(QStringLiteral("Precio de venta: ") + pesosPlano(a.precioVenta), "precioVenta");
    // The flag decides, without comparing dates here. If it is set but there is no promotional
    // price, the sale price is shown in its place.
    if (a.promocionVigente) {
        col->addWidget(textoSeleccionable(
            QStringLiteral("Precio promocional vigente: ") + pesosPlano(a.precioPromocional.value_or(a.precioVenta)),
            AppFonts::estilo(Texto::lecturaFuerte), AppTheme::Rol::textoDeExito, "promocion"));
    } else if (a.precioPromocional) {
        QString texto = QStringLiteral("Promoción programada: ") + pesosPlano(*a.precioPromocional);
        // Each end of the period is added on its own: with just an end of 31/12/2026 the line
        // closes with " hasta 31/12/2026" and has no " desde ".
        if (a.promocionDesde && a.promocionDesde->isValid())
            texto += QStringLiteral(" desde ") + fechaCortaLocal(*a.promocionDesde);
        if (a.promocionHasta && a.promocionHasta->isValid())
            texto += QStringLiteral(" hasta ") + fechaCortaLocal(*a.promocionHasta);
        col->addWidget(textoSeleccionable(texto, lectura, AppTheme::Rol::textoSecundario, "promocion"));
    }
    if (a.marca && !a.marca->isEmpty()) linea(QStringLiteral("Marca: ") + *a.marca, "marca");
    if (a.rubro && !a.rubro->isEmpty()) linea(QStringLiteral("Rubro: ") + *a.rubro, "rubro");
    if (a.codigoBarras && !a.codigoBarras->isEmpty())
        linea(QStringLiteral("Código de barras: ") + *a.codigoBarras, "codigoBarras");
    // Swapped in once complete, so the page does not show a half-filled block.
    reemplazar(m_columna, m_datos, bloque);
    actualizarAcciones();
}

// Draws the history for whichever state the provider is in: error, no data yet, empty or with
// rows. Exactly one new block is built per call and it replaces the previous one.
void ArticuloDetailScreen::renderMovimientos(const AsyncValue<QList<MovimientoStockModel>>& movimientos) {
    // A failed read says so in the history's own block.
    if (!movimientos.isLoading()) (void)m_ajuste.mostrado(!movimientos.hasError());
    const QList<MovimientoStockModel>* lista = movimientos.valueOrNull();
    QWidget* nuevo = nullptr;
    // Errors are tested before the list, so a failed reload shows its message even if the value
    // still carries earlier rows. A reload in progress that carries them keeps them visible; the
    // loading block is for when there is no list at all.
    if (movimientos.hasError()) {
        nuevo =
            bloqueConError(QStringLiteral("Error al cargar movimientos: ") + mensajeDeExcepcion(movimientos.error()),
                           "errorMovimientos");
    } else if (!lista) {
        nuevo = bloqueCargando("cargandoMovimientos");
    } else {
        nuevo = bloqueVacio();
        auto* col = static_cast<QVBoxLayout*>(nuevo->layout());
        // With an empty list the loop below adds nothing, so the message stands alone in the
        // block.
        if (lista->isEmpty()) {
            auto* estado = new EstadoVacio(QStringLiteral("history"), C::textoSecundario,
                                           QStringLiteral("Todavía no hay movimientos."));
            estado->setObjectName(QStringLiteral("sinMovimientos"));
            col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
            col->addWidget(estado);
        }
        for (qsizetype i = 0; i < lista->size(); ++i) {
            // The divider goes before each row but the first: three movements get two dividers and
            // none hangs at the end.
            if (i > 0) col->addWidget(divisorDeFilas(nullptr));
            col->addWidget(new MovimientoStockItem(lista->at(i)));
        }
    }
    reemplazar(m_columna, m_movimientos, nuevo);
}

void ArticuloDetailScreen::editar() {
    // Until an article has been read there is nothing to fill the form with, so the click does
    // nothing.
    if (!m_articulo) return;
    // Its save reads the article again (one read: a closed form without a save changed nothing).
    abrir<ArticuloFormScreen>(this, std::optional<ArticuloModel>(*m_articulo));
}

void ArticuloDetailScreen::ajustarStock() {
    alTerminar(AjustarStockDialog::mostrar(this), [this](const std::optional<AjusteDeStock>& ajuste) {
        // A cancelled dialog gives none and nothing is sent. The quantity is already signed, so -3
        // takes three units out.
        if (ajuste) enviarAjuste(ajuste->cantidad, ajuste->nota);
    });
}

void ArticuloDetailScreen::enviarAjuste(qint64 cantidad, const QString& nota) {
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](ArticulosRepository repo, IdDeAccion accion, QString id, qint64 cantidad,
                     QString nota) -> QCoro::Task<void> {
        // The lambda captures nothing and takes its arguments by value, which places them in the
        // coroutine's own frame. Captures would live in `pedido`, which is destroyed when
        // enviarAjuste returns, possibly with the request still running.
        co_await repo.ajustarStock(std::move(accion), std::move(id), cantidad, std::move(nota));
    };
    // A local copy, so the invalidation below can capture the id and not the page, which may be
    // gone by then.
    const QString id = m_articuloId;
    alTerminar(
        trasEscribir(
            pedido(m_ref.read(articulosRepositoryProvider), m_ajuste.ids(), id, cantidad, nota), m_ref.container(),
            [id](ProviderContainer& c) {
                // The adjustment touches what three providers serve: the article's stock, its
                // movements and the article list. Dropping one of these calls would leave its old
                // figures on screen.
                c.invalidate(articuloDetailProvider(id));
                c.invalidate(articuloMovimientosProvider(id));
                c.invalidate(articulosListProvider);
            },
            esEscrituraIncierta),
        [this] { mostrarSnack(QStringLiteral("Stock ajustado")); },
        [this](const std::exception_ptr& fallo) {
            // m_ajuste follows an adjustment across methods: it supplies the ids for the request,
            // is told here of a failure, and learns in renderMovimientos whether the history was
            // read. Keep the three calls in step when changing one.
            m_ajuste.trasFallo(fallo);
            mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("Error al ajustar stock: "),
                                                  QStringLiteral("el ajuste"), Genero::masculino,
                                                  QStringLiteral("los movimientos")));
        });
}
