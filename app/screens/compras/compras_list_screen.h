#pragma once
// "Compras": the first page of the business's purchases from suppliers, in the backend's order, one
// CompraListItem each (tapped: its detail). A user allowed to enter purchases ("ingresar_compras") gets the
// floating "+" that opens a new purchase. Pulling down a non-empty list reloads it. Signed out, the page gives
// way to the sign-in page.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/compra_model.h"

#include <QCoro/QCoroTask>
#include <QList>

class AppScaffold;
class AreaRefrescable;
class AsyncPane;
class CompraListItem;
class ListaDeFilas;
class QPushButton;
class QStackedWidget;

class ComprasListScreen : public Screen {
    Q_OBJECT
public:
    explicit ComprasListScreen(QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }
    AsyncPane* panel() const { return m_panel; }
    AreaRefrescable* area() const { return m_area; }
    QPushButton* botonAgregar() const { return m_agregar; }
    const QList<CompraListItem*>& filas() const { return m_filas; }
    // Whether the empty text shows in place of the list.
    bool vacia() const;

private:
    void render(const QList<CompraModel>& compras);
    QCoro::Task<void> recargar();

    WidgetRef m_ref{this};
    AppScaffold* m_marco;
    QPushButton* m_agregar;
    AsyncPane* m_panel;
    QStackedWidget* m_paginas;
    AreaRefrescable* m_area;
    ListaDeFilas* m_lista;
    QWidget* m_vacia;
    QList<CompraListItem*> m_filas;
};
