/*
 * Shows the products to restock, two count chips above one row per product, and saves the report
 * as a CSV file. Two watchers follow the same provider: the pane passes loaded data to mostrar,
 * which rebuilds the content, while the page's own watcher decides whether the export button
 * shows. A tapped row opens the article's page along with a callback that invalidates the
 * provider. Exporting starts from the provider's value at the moment of the click and marks the
 * page busy, which disables the button.
 */
#include "screens/notificaciones/stock_faltante_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/disco.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/secciones.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

AppTheme::Rol rolDeColor(C color) {
    // Every colour but the error one gets the warning text, so a chip or row in a third colour
    // would need its own branch here.
    return color == C::error ? AppTheme::Rol::textoDeError : AppTheme::Rol::textoDeAdvertencia;
}

}  // namespace

ChipDeResumen::ChipDeResumen(const QString& texto, C color, QWidget* parent) : QLabel(texto, parent), m_color(color) {
    setObjectName(QStringLiteral("chip"));
    setFont(AppFonts::estilo(Texto::detalleFuerte));
    setContentsMargins(Espacio::m, Espacio::s, Espacio::m, Espacio::s);
    AppTheme::aplicarRol(this, rolDeColor(color));
}

void ChipDeResumen::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before QLabel::paintEvent opens its own, as Qt allows
        // one active painter per widget. The background comes first so that the text lies on top
        // of it.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(this, m_color, 0.12));
        // Half the height gives fully round ends up to 40 high: a chip 28 high gets 14, one 60
        // high stops at 20.
        const qreal radio = std::min(20.0, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), radio, radio);
    }
    QLabel::paintEvent(e);
}

FilaDeFaltante::FilaDeFaltante(const FaltanteModel& faltante, QWidget* parent)
    : avisos::Tocable(parent), m_faltante(faltante) {
    setObjectName(QStringLiteral("fila"));
    setAccessibleName(faltante.descripcion);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const C c = colorDe(faltante);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(Espacio::l);
    // The disc: the colour at 15 %, the stock left in the colour.
    const QString stock = QString::number(faltante.stockActual);
    // Up to three characters use the larger font and longer texts the smaller: "999" gets 15,
    // "1000" gets 12. A minus sign counts as a character too.
    auto* disco = Disco::conTexto(40, {c, 0.15}, stock, AppFonts::font(stock.size() > 3 ? 12 : 15, 800), {c},
                                  this);  // four digits still fit
    disco->setObjectName(QStringLiteral("stock"));
    fila->addWidget(disco, 0, Qt::AlignVCenter);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    auto* titulo = etiquetaDeTema(faltante.descripcion, AppFonts::estilo(Texto::destacado),
                                  AppTheme::Rol::textoPrincipal, this, "titulo");
    titulo->setWordWrap(true);
    textos->addWidget(titulo);
    auto* sub = etiquetaDeTema(subtituloDe(faltante), AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario,
                               this, "subtitulo");
    sub->setWordWrap(true);
    textos->addWidget(sub);
    fila->addLayout(textos, 1);

    auto* final = new QVBoxLayout;
    final->setSpacing(0);
    // This stretch and the one after the labels centre them vertically, whether there are two or
    // just one.
    final->addStretch(1);
    // With nothing missing the row says so in words, as "Reponer" over a 0 would ask for nothing.
    if (faltante.faltan != 0) {
        final->addWidget(etiquetaDeTema(QStringLiteral("Reponer"), AppFonts::estilo(Texto::pequeno),
                                        AppTheme::Rol::textoSecundario, this, "reponer"),
                         0, Qt::AlignRight);
        final->addWidget(etiquetaDeTema(QString::number(faltante.faltan), AppFonts::estilo(Texto::subtitulo),
                                        rolDeColor(c), this, "faltan"),
                         0, Qt::AlignRight);
    } else {
        final->addWidget(etiquetaDeTema(QStringLiteral("En el mínimo"), AppFonts::estilo(Texto::cuerpoFuerte),
                                        rolDeColor(c), this, "enElMinimo"),
                         0, Qt::AlignRight);
    }
    final->addStretch(1);
    fila->addLayout(final);
    // Clicks on the texts go to the row beneath.
    for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A stock of 3 is a warning; 0 or a negative count is an error. subtituloDe splits at the same
// point, so the colour and "Sin stock" agree; change both together.
C FilaDeFaltante::colorDe(const FaltanteModel& f) { return f.stockActual > 0 ? C::advertencia : C::error; }

QString FilaDeFaltante::subtituloDe(const FaltanteModel& f) {
    QStringList partes;
    // A product without a brand skips the part, so no stray separator appears: minimum 5 and stock
    // 2 give "Mínimo 5 · Quedan 2".
    if (f.marca) partes << *f.marca;
    partes << QStringLiteral("Mínimo %1").arg(f.stockMinimo);
    partes << (f.stockActual > 0 ? QStringLiteral("Quedan %1").arg(f.stockActual) : QStringLiteral("Sin stock"));
    return partes.join(QStringLiteral(" · "));
}

void FilaDeFaltante::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Radius 0 gives the layer square corners, so it fills the row right up to the dividers.
    pintarCapa(p, QRectF(rect()), 0);
}

StockFaltanteScreen::StockFaltanteScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("StockFaltanteScreen"));

    auto* datos = new QWidget;
    datos->setObjectName(QStringLiteral("informe"));
    m_columna = avisos::columna(datos, {}, 0);
    // The column starts with just this stretch; reemplazar inserts the content at index 0, before
    // it, which keeps a short report at the top.
    m_columna->addStretch(1);
    m_panel = new AsyncPane(datos);
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar el informe."));

    m_marco = avisos::armar(this, QStringLiteral("Stock faltante"), m_panel,
                            [this] { return avisos::refrescarYEsperar(m_ref, faltantesProvider); });
    m_exportar =
        botonDeBarra(QStringLiteral("download"), QStringLiteral("Guardar como planilla"), "exportar", C::titulo, this);
    // Stays hidden until actualizarExportar gets a loaded report with rows.
    m_exportar->hide();
    m_marco.barra->agregarAccion(m_exportar);
    connect(m_exportar, &QToolButton::clicked, this, [this] {
        // The report is read at the click and not captured, so the file matches what the provider
        // holds then. The error is checked apart from the value, so a value that comes with an
        // error is not exported.
        const auto& informe = m_ref.read(faltantesProvider);
        if (const FaltantesModel* m = informe.valueOrNull(); m && !informe.hasError()) exportar(*m);
    });
    // exportar marks the page busy, so a second click cannot start another save while one is under
    // way.
    connect(this, &Screen::ocupadoChanged, m_exportar, [this](bool ocupado) { m_exportar->setEnabled(!ocupado); });

    m_panel->watch(m_ref, faltantesProvider, [this](const FaltantesModel& informe) { mostrar(informe); });
    // The pane's callback takes a finished report and nothing else; the button also has to react
    // to loading and failure, hence a second watch on the whole AsyncValue.
    m_ref.watch(faltantesProvider, [this](const AsyncValue<FaltantesModel>& v) { actualizarExportar(v); });
}

QList<FilaDeFaltante*> StockFaltanteScreen::filas() const {
    // Null until the first report arrives. Searching the tree means there is no list of rows to
    // update when reemplazar swaps the content.
    return m_contenido ? m_contenido->findChildren<FilaDeFaltante*>() : QList<FilaDeFaltante*>{};
}

QList<ChipDeResumen*> StockFaltanteScreen::chips() const {
    return m_contenido ? m_contenido->findChildren<ChipDeResumen*>() : QList<ChipDeResumen*>{};
}

void StockFaltanteScreen::actualizarExportar(const AsyncValue<FaltantesModel>& informe) {
    // Only a loaded report with something in it can be saved; after a failed load the button stays hidden.
    const FaltantesModel* m = informe.valueOrNull();
    m_exportar->setVisible(m && !informe.hasError() && !m->data.isEmpty());
}

void StockFaltanteScreen::mostrar(const FaltantesModel& informe) {
    QWidget* contenido;
    if (informe.data.isEmpty()) {
        contenido =
            avisos::bloqueVacio(QStringLiteral("inventory_2"), C::exito, QStringLiteral("No falta nada"),
                                QStringLiteral("Para que un producto avise, cargale el stock mínimo en su ficha."));
    } else {
        contenido = new QWidget;
        auto* col = avisos::columna(contenido, {0, 0, 0, 24}, 0);
        auto* resumen = new QWidget(contenido);
        resumen->setObjectName(QStringLiteral("resumen"));
        auto* chips = new QHBoxLayout(resumen);
        chips->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::m);
        chips->setSpacing(Espacio::s);
        // Every product not counted in sinStock: 10 products with 3 in sinStock give 7, whether or
        // not units are missing to reach the minimum.
        const qint64 enElMinimo = informe.data.size() - informe.sinStock;
        chips->addWidget(new ChipDeResumen(QStringLiteral("Sin stock: %1").arg(informe.sinStock), C::error, resumen));
        chips->addWidget(
            new ChipDeResumen(QStringLiteral("En el mínimo: %1").arg(enElMinimo), C::advertencia, resumen));
        chips->addStretch(1);
        col->addWidget(resumen);
        for (qsizetype i = 0; i < informe.data.size(); ++i) {
            // Dividers go between rows only: three rows get two, with none above the first.
            if (i > 0) {
                auto* divisor = new QFrame(contenido);
                divisor->setProperty("divisor", true);
                col->addWidget(divisor);
            }
            auto* fila = new FilaDeFaltante(informe.data[i], contenido);
            // The id is copied for the lambda, since informe is a reference that need not last
            // until the click.
            const QString id = informe.data[i].id;
            connect(fila, &QAbstractButton::clicked, this, [this, id] {
                // The minimum can be edited on the article's page, as the empty-state text says,
                // so the callback invalidates the report and the list does not keep old figures.
                abrirYRecargar(this, crearPagina(DetalleDeArticulo{id}),
                               [this] { m_ref.invalidate(faltantesProvider); });
            });
            col->addWidget(fila);
        }
    }
    // One swap for both cases: going from rows to the empty block, or back, replaces the whole
    // content in its place.
    avisos::reemplazar(m_columna, m_contenido, contenido);
}

void StockFaltanteScreen::exportar(const FaltantesModel& informe) {
    // The bytes are made before the dialog opens, so a reload while the user picks a path does not
    // change what is saved.
    const QByteArray bytes = informe.aCsv().toUtf8();
    // The success handler captures ocupado without reading it: it is held there so that the busy
    // mark lasts as long as the handler.
    alTerminar(
        m_ref.read(dialogosDeArchivoProvider)
            .saveFile(QStringLiteral("Guardar informe de stock faltante"), QStringLiteral("stock_faltante.csv"), bytes,
                      {QStringLiteral("csv")}),
        [this, ocupado = marcarOcupado()](const std::optional<QString>& ruta) {
            // Without a path there is nothing to announce, so the page stays silent; errors go to
            // the other handler.
            if (ruta) mostrarSnack(QStringLiteral("Guardado en ") + *ruta);
        },
        [this](const QString& error) { mostrarSnack(QStringLiteral("No se pudo guardar: ") + error); });
}
