/*
 * Shows the article catalogue as a searchable list and runs the bulk work on it: mass price
 * changes, CSV export and CSV import. Typed text goes into the filter provider, the list provider
 * answers with a new list, and the model takes it over whole and feeds the view. Actions never
 * touch the rows themselves: after a write they invalidate the list provider, and the fresh list
 * comes back by the same path. Slow work runs in coroutines whose results and errors return to the
 * page as a snack.
 */
#include "screens/articulos/articulos_list_screen.h"

#include "core/network/validation_errors.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/platform_exception.h"
#include "core/theme/app_theme.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/campo_de_busqueda.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulo_list_item.h"
#include "screens/articulos/articulos_list_model.h"
#include "screens/comun/abrir_pagina.h"

#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

using C = AppTheme::Color;

// The catalogue's view: past its last row there is room for the floating "+", so that it never covers a row.
// The room is part of the scrolled content (not a margin of the viewport): rows use the whole height while scrolling.
class ListaConPie : public QListView {
public:
    using QListView::QListView;

protected:
    // The base class works out the normal range first, since contentsSize() and the bar's maximum
    // are read after it. The maximum is then raised by the foot: with 1280 px of rows, a 600 px
    // viewport and a foot of F px, it goes from 680 to 680 + F.
    void updateGeometries() override {
        QListView::updateGeometries();
        QScrollBar* barra = verticalScrollBar();
        const int maximo = std::max(0, contentsSize().height() + BotonFlotante::kEspacioAlPie - viewport()->height());
        // The range is only ever raised, and only when there are rows: an empty list gains no
        // scroll, and rows that fit together with the foot give 0, which changes nothing. The
        // figures are pixels, so the view has to scroll per pixel.
        if (model() && model()->rowCount() > 0 && maximo > barra->maximum()) {
            barra->setRange(barra->minimum(), maximo);
            barra->setPageStep(viewport()->height());
        }
    }
};

// The failure's text: the platform's message without its code ("write_failed: "); any other, as it says.
QString textoDeFalloDeExportacion(const std::exception_ptr& error) {
    // An exception_ptr can only be examined by throwing it again. The catch-all keeps other types
    // from escaping, so that they, a null pointer and a platform error with an empty message all
    // reach the general text at the end.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const PlatformException& e) {
        if (!e.message().isEmpty()) return e.message();
    } catch (...) {
    }
    return mensajeDeExcepcion(error);
}

// With 12 updated and the codes A1 and B2 unknown, the text is "12 actualizados · 2 no
// encontrados: A1, B2"; with none unknown, "12 artículos actualizados".
QString textoDeImportacion(const ImportacionArticulosResultado& r) {
    if (r.noEncontrados.isEmpty()) return QString::number(r.actualizados) + QStringLiteral(" artículos actualizados");
    return QString::number(r.actualizados) + QStringLiteral(" actualizados · ") +
           QString::number(r.noEncontrados.size()) + QStringLiteral(" no encontrados: ") +
           r.noEncontrados.join(QStringLiteral(", "));
}

}  // namespace

ArticulosListScreen::ArticulosListScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("ArticulosListScreen"),
                     .titulo = QStringLiteral("Artículos"),
                     .seccion = AppSection::articulos,
                     .permisoParaAgregar = Permiso::modificarArticulos,
                     .pista = QStringLiteral("Buscar por descripción o código..."),
                     .textoVacio = QStringLiteral("No se encontraron artículos"),
                     .iconoVacio = QStringLiteral("inventory_2"),
                     .textoAgregar = QStringLiteral("Nuevo artículo"),
                     .tirar = Tirar::siempre},
                    parent) {
    // The box starts empty, so the list does too: a search left from an earlier visit would filter it unseen.
    if (!ref().read(articuloFiltersProvider).search.value_or(QString()).isEmpty())
        ref().read(articuloFiltersProvider.notifier()).setSearch(std::nullopt);
    // Every change is the filter's text at once: the list provider follows it and drops older answers.
    connect(busqueda(), &QLineEdit::textChanged, this,
            [this](const QString& texto) { ref().read(articuloFiltersProvider.notifier()).setSearch(texto); });
    // Has to come before mostrar(), whose callback uses m_modelo without checking it.
    construirLista();
    construirMenu();
    // Each list resets the model, including its failure count, so a new one also lets reading
    // start again after lecturaFallida.
    mostrar(articulosListProvider, [this](const ListaDeArticulos& lista) { m_modelo->setLista(lista); });
}

void ArticulosListScreen::construirLista() {
    m_modelo = new ArticulosListModel(ref().read(temporizadoresProvider), this);
    connect(m_modelo, &ArticulosListModel::lecturaFallida, this,
            [this] { mostrarSnack(QStringLiteral("No se pudo leer la lista de artículos.")); });
    m_filas = new ArticuloListItem([this](const ArticuloModel& a) { abrirArticulo(a); }, this);
    m_vista = new ListaConPie;
    mostrarVista(m_vista, m_modelo, m_filas, [this](const QModelIndex& i) {
        // A row still waiting for its window has no article, so a tap on it opens nothing.
        if (const ArticuloModel* a = m_modelo->articulo(i)) m_filas->tocar(*a);
    });
}

void ArticulosListScreen::construirMenu() {
    m_menu = botonDeBarra(QStringLiteral("more_vert"), QStringLiteral("Más opciones"), "menu", C::sobreColor, this,
                          this, std::nullopt);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menu);
    menu->setObjectName(QStringLiteral("menuArticulos"));
    // Each entry runs once the menu has closed: it opens a dialog of its own.
    auto entrada = [this, menu](const QString& texto, void (ArticulosListScreen::*accion)()) {
        QAction* a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, [this, accion] {
            // With the page as its context, the queued call is dropped if the page is destroyed
            // before its turn comes.
            QMetaObject::invokeMethod(
                this, [this, accion] { (this->*accion)(); }, Qt::QueuedConnection);
        });
    };
    entrada(QStringLiteral("Actualizar precios masivo"), &ArticulosListScreen::actualizarPreciosMasivo);
    entrada(QStringLiteral("Exportar a CSV"), &ArticulosListScreen::exportar);
    entrada(QStringLiteral("Importar desde CSV"), &ArticulosListScreen::importar);
    m_menu->setMenu(menu);
    agregarAccion(m_menu);
    // The permission governs the whole menu, so a user without it loses the export as well as the
    // two entries that write.
    ref().watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_menu->setVisible(puede(u, Permiso::modificarArticulos));
    });
}

// Only the id is handed on. The reference points into the model's records, which a new list or a
// dropped window can take away while the detail page is open.
void ArticulosListScreen::abrirArticulo(const ArticuloModel& articulo) {
    abrirYRecargar(this, crearPagina(DetalleDeArticulo{articulo.id}),
                   [this] { ref().invalidate(articulosListProvider); });
}

void ArticulosListScreen::abrirNuevo() {
    abrirYRecargar(this, new ArticuloFormScreen, [this] { ref().invalidate(articulosListProvider); });
}

void ArticulosListScreen::actualizarPreciosMasivo() {
    alTerminar(ActualizarPreciosMasivoDialog::mostrar(this), [this](const std::optional<PreciosMasivos>& pedido) {
        if (!pedido) return;
        // The coroutine takes all it needs as by-value parameters and captures nothing: the lambda
        // object is gone when this callback returns, while its frame, which holds the parameters,
        // lives on until the request ends.
        auto cambiar = [](ArticulosRepository repo, PreciosMasivos p) -> QCoro::Task<qint64> {
            co_return co_await repo.actualizarPreciosMasivo(p.campo, p.marca, p.rubro, p.tipo, p.valor);
        };
        // The invalidation goes through the container it is given and uses nothing of this page.
        alTerminar(
            trasEscribir(cambiar(ref().read(articulosRepositoryProvider), *pedido), ref().container(),
                         [](ProviderContainer& c) { c.invalidate(articulosListProvider); }),
            [this](qint64 actualizados) {
                mostrarSnack(QString::number(actualizados) + QStringLiteral(" artículos actualizados"));
            },
            [this](const std::exception_ptr& e) {
                mostrarSnack(QStringLiteral("No se pudo actualizar: ") + mensajeDeFalloDeSolicitud(e));
            });
    });
}

void ArticulosListScreen::exportar() {
    // The catalogue is fetched before the dialog opens, so a failed request never asks for a place
    // to save. The bytes live in the coroutine's frame while the dialog is open.
    auto pedir = [](ArticulosRepository repo, FileDialogs* dialogos) -> QCoro::Task<std::optional<QString>> {
        // An empty answer is an empty catalogue file: it is written all the same, so "Guardado en" is true.
        const QByteArray bytes = co_await repo.exportar();
        co_return co_await dialogos->saveFile(QStringLiteral("Guardar catálogo"), QStringLiteral("articulos.csv"),
                                              bytes, {QStringLiteral("csv")});
    };
    alTerminar(
        pedir(ref().read(articulosRepositoryProvider), &ref().read(dialogosDeArchivoProvider)),
        [this](const std::optional<QString>& ruta) {
            // No path means nothing was saved, and nothing is said; errors take the other
            // callback.
            if (ruta) mostrarSnack(QStringLiteral("Guardado en ") + *ruta);
        },
        [this](const std::exception_ptr& error) {
            mostrarSnack(QStringLiteral("No se pudo exportar: ") + textoDeFalloDeExportacion(error));
        });
}

void ArticulosListScreen::importar() {
    // The list is reloaded whether or not the page is still shown when the answer comes.
    auto enviar = [](ArticulosRepository repo, FileDialogs* dialogos,
                     std::function<void()> recargar) -> QCoro::Task<std::optional<ImportacionArticulosResultado>> {
        const std::optional<PickedFile> archivo =
            co_await dialogos->openFile(QStringLiteral("Importar desde CSV"), {QStringLiteral("csv")});
        // A cancelled dialog and an empty file end alike: nothing is sent, reloaded or reported.
        if (!archivo || archivo->bytes.isEmpty()) co_return std::nullopt;
        ImportacionArticulosResultado r = co_await repo.importar(archivo->bytes, archivo->name);
        // Reached only when the import succeeded, since an exception from importar() leaves the
        // coroutine before it. It runs here and not in the result callback, which belongs to the
        // page.
        recargar();
        co_return r;
    };
    alTerminar(
        enviar(ref().read(articulosRepositoryProvider), &ref().read(dialogosDeArchivoProvider),
               recargaSegura(ref().container(), [](ProviderContainer& c) { c.invalidate(articulosListProvider); })),
        [this](const std::optional<ImportacionArticulosResultado>& r) {
            if (r) mostrarSnack(textoDeImportacion(*r));
        },
        [this](const std::exception_ptr& e) {
            mostrarSnack(QStringLiteral("No se pudo importar: ") + mensajeDeFalloDeSolicitud(e));
        });
}
