#pragma once
// "Artículos": the searchable catalogue (one painted row per article, no widget per row), each row opening its
// detail, and for those who may change articles the new-article button and the menu of the catalogue-wide
// operations: the bulk price change, the export of the catalogue file and its import.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "repositories/articulos_repository.h"

class AreaRefrescable;
class ArticuloListItem;
class ArticulosListModel;
class AsyncPane;
class CampoDeBusqueda;
class EstadoVacio;
class QListView;
class QStackedWidget;
class QToolButton;

class ArticulosListScreen : public Screen {
    Q_OBJECT
public:
    explicit ArticulosListScreen(QWidget* parent = nullptr);

    CampoDeBusqueda* busqueda() const { return m_busqueda; }
    QListView* vista() const { return m_vista; }
    ArticulosListModel* modelo() const { return m_modelo; }
    ArticuloListItem* filas() const { return m_filas; }
    EstadoVacio* vacio() const { return m_vacio; }
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }
    QToolButton* botonMenu() const { return m_menu; }
    QWidget* botonAgregar() const { return m_agregar; }

    // The menu's entries, as picking them does.
    void actualizarPreciosMasivo();
    void exportar();
    void importar();
    // What tapping the row of `articulo` does: its detail.
    void abrirArticulo(const ArticuloModel& articulo);
    // What the floating "+" does: the form of a new article.
    void abrirArticuloNuevo();

private:
    void construirBusqueda(QWidget* cuerpo);
    void construirLista();
    void construirAcciones(class AppScaffold* marco);
    void render(const ListaDeArticulos& lista);

    CampoDeBusqueda* m_busqueda;
    QListView* m_vista;
    ArticulosListModel* m_modelo;
    ArticuloListItem* m_filas;
    EstadoVacio* m_vacio;
    QStackedWidget* m_datos;
    AsyncPane* m_pane;
    AreaRefrescable* m_area;
    QToolButton* m_menu;
    QWidget* m_agregar;
    WidgetRef m_ref{this};
};
