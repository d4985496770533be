#pragma once
// The page that lists records: the section frame with its title (or, for a page opened from another, the plain
// page bar), an optional search box, an optional strip above the rows (chips, tabs), the rows of the list
// provider's answer separated by dividers (straight on the page, or on one card; room under the last one for the
// floating button) or, for a long list, rows a delegate paints from a model, the page's empty text, the loading
// and failed pages, the pull, the floating button (for those with the permission when one is named), the bar's
// actions, and the signed-out rule. Each area fills it with its own texts, provider and rows:
//
//   ComprasListScreen::ComprasListScreen() : PaginaDeLista({.objectName = ..., .titulo = QStringLiteral("Compras"),
//                                                           .seccion = AppSection::compras, ...}) {
//       mostrarLista(comprasListProvider, [this](const CompraModel& c, QWidget* padre) { return new
//       CompraListItem(...); });
//   }
//
// A painted list hands its view over with `mostrarVista` and fills its model from `mostrar(provider, render)`.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AppScaffold;
class BarraDePagina;
class CampoDeBusqueda;
class EstadoVacio;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QPushButton;
class QVBoxLayout;

class PaginaDeLista : public Screen {
    Q_OBJECT
public:
    // The section frame (top bar, title band, side menu) or the plain page bar with its back arrow.
    enum class Marco { seccion, barra };
    // Where the pull reloads: over rows only, or on every page of the list (the failed one is retried so).
    enum class Tirar { sobreFilas, siempre };

    struct Datos {
        QString objectName;
        QString titulo;                             // of the frame or the bar
        std::optional<AppSection> seccion;          // marked in the side menu; none outside it
        std::optional<Permiso> permisoParaAgregar;  // none: the floating button for everyone
        std::optional<QString> pista;               // of the search box; none: no box
        QString textoVacio;                         // when the answer holds no record
        QString iconoVacio;                         // Material name; empty: the list's own
        QString textoAgregar;                       // the floating button's text ("Nueva compra"); empty: none
        Marco marco = Marco::seccion;
        ListaDeFilas::Forma forma = ListaDeFilas::Forma::llana;
        Tirar tirar = Tirar::sobreFilas;
        const char* agregarExtendido = nullptr;  // the name of a floating button with its text; none: a round "+"
    };

    // None on a page with the plain bar.
    AppScaffold* marco() const { return m_marco; }
    // None on a page with the section frame.
    BarraDePagina* barra() const { return m_barra; }
    // None without a search box.
    CampoDeBusqueda* busqueda() const { return m_busqueda; }
    ListaDeFilas* lista() const { return m_lista; }
    EstadoVacio* vacio() const;
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }
    // None without the floating button.
    QPushButton* botonAgregar() const { return m_agregar; }
    // The rows shown now, in the answer's order (none on a painted list).
    const QList<QWidget*>& filasDeLaLista() const { return m_filas; }
    // The same rows as the kind the page builds.
    template <typename Fila>
    QList<Fila*> filasComo() const {
        QList<Fila*> r;
        for (QWidget* f : m_filas) r << static_cast<Fila*>(f);
        return r;
    }
    // An answer arrived and held no record.
    bool vacia() const;

    // What the floating button does: the form of a new record.
    virtual void abrirNuevo() {}

protected:
    explicit PaginaDeLista(const Datos& datos, QWidget* parent = nullptr);

    // Shows the records of `provider`'s answer (the list itself, or its "data"), each as the row `crearFila` builds
    // (the record and the parent to build it with); the pull reloads `provider`. Called again, the new provider
    // replaces the old one.
    template <ProviderLike P, typename CrearFila>
    void mostrarLista(const P& provider, CrearFila crearFila);
    // Draws the rows again from the last answer (something the rows show besides the records changed).
    void redibujar();

    // Watches `provider` through the page's pane (render draws each value) and makes the pull reload it.
    template <ProviderLike P, typename F>
    void mostrar(const P& provider, F&& render);
    // Rows painted by `filas` from `modelo` in `vista` (prepararVistaDeFilas) in place of row widgets; the empty text
    // shows while the model holds no row. `contenido` is what goes on the page: the view, or a box around it.
    void mostrarVista(QListView* vista, QAbstractItemModel* modelo, QAbstractItemDelegate* filas,
                      const std::function<void(const QModelIndex&)>& alTocar, QWidget* contenido = nullptr);
    // What the pull does in place of reloading the provider shown.
    void setRecarga(std::function<QCoro::Task<void>()> recargar) { m_recargar = std::move(recargar); }
    // A strip between the search box and the rows (ownership taken).
    void ponerSobreLasFilas(QWidget* franja);
    // A control at the right of the frame's title band or of the bar (ownership taken).
    void agregarAccion(QWidget* accion);

    WidgetRef& ref() { return m_ref; }

private:
    void construirBusqueda(QWidget* cuerpo, const QString& pista);
    void construirLista(const Datos& datos);
    void construirAgregar(const Datos& datos);
    void setFilas(const QList<QWidget*>& filas);
    bool hayFilas() const;
    QCoro::Task<void> refrescar();

    // The records of an answer: a list, or the "data" of a page of one.
    template <typename V>
    static auto registrosDe(const V& valor) {
        if constexpr (requires { valor.begin(); })
            return valor;
        else if constexpr (requires { valor.data(); })
            return valor.data();
        else
            return valor.data;
    }

    AppScaffold* m_marco = nullptr;
    BarraDePagina* m_barra = nullptr;
    QVBoxLayout* m_columna;
    CampoDeBusqueda* m_busqueda = nullptr;
    ListaDeFilas* m_lista;
    AsyncPane* m_pane;
    AreaRefrescable* m_area;
    QPushButton* m_agregar = nullptr;
    QAbstractItemModel* m_modelo = nullptr;
    Tirar m_tirar;
    QList<QWidget*> m_filas;
    std::function<QCoro::Task<void>()> m_recargar;
    std::function<void()> m_redibujar;
    WidgetRef m_ref{this};
};

template <ProviderLike P, typename F>
void PaginaDeLista::mostrar(const P& provider, F&& render) {
    m_recargar = [this, p = state_internal::HeldProvider<P>(provider)] {
        m_ref.invalidate(p.provider());
        return esperarRecarga(m_ref.read(p.provider().future()));
    };
    m_pane->watch(m_ref, provider, std::forward<F>(render));
}

template <ProviderLike P, typename CrearFila>
void PaginaDeLista::mostrarLista(const P& provider, CrearFila crearFila) {
    mostrar(provider, [this, crear = std::move(crearFila)](const auto& valor) {
        m_redibujar = [this, crear, registros = registrosDe(valor)] {
            QList<QWidget*> filas;
            for (const auto& registro : registros) filas << crear(registro, static_cast<QWidget*>(m_lista->tarjeta()));
            setFilas(filas);
        };
        m_redibujar();
    });
}
