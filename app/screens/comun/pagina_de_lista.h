#pragma once
// The page of a section that lists records: the section frame with its title, an optional search box, the rows of
// the list provider's answer separated by dividers (straight on the page, room under the last one for the floating
// button), the page's empty text, the loading and failed pages, the pull (only over rows), the floating "+" for
// those with the permission (none without one), and the signed-out rule. Each area fills it with its own texts,
// provider and rows:
//
//   ComprasListScreen::ComprasListScreen() : PaginaDeLista({.objectName = ..., .titulo = QStringLiteral("Compras"),
//                                                           .seccion = AppSection::compras, ...}) {
//       mostrarLista(comprasListProvider, [this](const CompraModel& c, QWidget* padre) { return new CompraListItem(...); });
//   }
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/lista_de_filas.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AppScaffold;
class CampoDeBusqueda;
class EstadoVacio;
class QPushButton;

class PaginaDeLista : public Screen {
    Q_OBJECT
public:
    struct Datos {
        QString objectName;
        QString titulo;                       // of the frame
        AppSection seccion;
        std::optional<Permiso> permisoParaAgregar;  // none: no floating "+"
        std::optional<QString> pista;         // of the search box; none: no box
        QString textoVacio;                   // when the answer holds no record
        QString iconoVacio;                   // Material name
        QString textoAgregar;                 // the floating button's tooltip ("Nueva compra")
    };

    AppScaffold* marco() const { return m_marco; }
    // None without a search box.
    CampoDeBusqueda* busqueda() const { return m_busqueda; }
    ListaDeFilas* lista() const { return m_lista; }
    EstadoVacio* vacio() const;
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }
    // None without the permission to add.
    QPushButton* botonAgregar() const { return m_agregar; }
    // The rows shown now, in the answer's order.
    const QList<QWidget*>& filasDeLaLista() const { return m_filas; }
    // An answer arrived and held no record.
    bool vacia() const;

    // What the floating "+" does: the form of a new record.
    virtual void abrirNuevo() {}

protected:
    explicit PaginaDeLista(const Datos& datos, QWidget* parent = nullptr);

    // Shows the records of `provider`'s answer ("data" of a PaginatedResponse), each as the row `crearFila` builds
    // (the record and the parent to build it with); the pull reloads `provider`.
    template <ProviderLike P, typename CrearFila>
    void mostrarLista(const P& provider, CrearFila crearFila);

    WidgetRef& ref() { return m_ref; }

private:
    void construirBusqueda(QWidget* cuerpo, const QString& pista);
    void construirLista(const Datos& datos);
    void construirAgregar(Permiso permiso, const QString& texto);
    void setFilas(const QList<QWidget*>& filas);
    QCoro::Task<void> refrescar();

    AppScaffold* m_marco;
    CampoDeBusqueda* m_busqueda = nullptr;
    ListaDeFilas* m_lista;
    AsyncPane* m_pane;
    AreaRefrescable* m_area;
    QPushButton* m_agregar = nullptr;
    QList<QWidget*> m_filas;
    std::function<QCoro::Task<void>()> m_recargar;
    WidgetRef m_ref{this};
};

template <ProviderLike P, typename CrearFila>
void PaginaDeLista::mostrarLista(const P& provider, CrearFila crearFila) {
    m_recargar = [this, p = &provider] {
        m_ref.invalidate(*p);
        return esperarRecarga(m_ref.read(p->future()));
    };
    m_pane->watch(m_ref, provider, [this, crear = std::move(crearFila)](const auto& pagina) {
        QList<QWidget*> filas;
        for (const auto& registro : pagina.data()) filas << crear(registro, static_cast<QWidget*>(m_lista->tarjeta()));
        setFilas(filas);
    });
}
