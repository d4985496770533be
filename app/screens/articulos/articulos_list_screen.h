#pragma once
// "Artículos": the searchable catalogue (one painted row per article, no widget per row), each row opening its
// detail, and for those who may change articles the new-article button and the menu of the catalogue-wide
// operations: the bulk price change, the export of the catalogue file and its import.
#include "models/articulo_model.h"
#include "repositories/articulos_repository.h"
#include "screens/comun/pagina_de_lista.h"

class ArticuloListItem;
class ArticulosListModel;
class QListView;
class QToolButton;

class ArticulosListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit ArticulosListScreen(QWidget* parent = nullptr);

    QListView* vista() const { return m_vista; }
    ArticulosListModel* modelo() const { return m_modelo; }
    ArticuloListItem* filas() const { return m_filas; }
    QToolButton* botonMenu() const { return m_menu; }

    // The menu's entries, as picking them does.
    void actualizarPreciosMasivo();
    void exportar();
    void importar();
    // What tapping the row of `articulo` does: its detail.
    void abrirArticulo(const ArticuloModel& articulo);
    // What the floating "+" does: the form of a new article.
    void abrirNuevo() override;

private:
    void construirLista();
    void construirMenu();

    QListView* m_vista;
    ArticulosListModel* m_modelo;
    ArticuloListItem* m_filas;
    QToolButton* m_menu;
};
