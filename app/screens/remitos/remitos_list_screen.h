#pragma once
// "Remitos": the first page of the business's delivery notes, in the backend's order, one RemitoListItem each
// (tapped: its detail). A user allowed to sell ("ingresar_ventas") gets the floating "+" that makes a new
// note. Pulling down a non-empty list reloads it. Signed out, the page gives way to the sign-in page.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/remito_model.h"

#include <QCoro/QCoroTask>
#include <QList>

class AppScaffold;
class AreaRefrescable;
class AsyncPane;
class ListaDeFilas;
class QPushButton;
class QStackedWidget;
class RemitoListItem;

class RemitosListScreen : public Screen {
    Q_OBJECT
public:
    explicit RemitosListScreen(QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }
    AsyncPane* panel() const { return m_panel; }
    QPushButton* botonAgregar() const { return m_agregar; }
    const QList<RemitoListItem*>& filas() const { return m_filas; }
    bool vacia() const;

private:
    void render(const QList<RemitoModel>& remitos);
    QCoro::Task<void> recargar();

    WidgetRef m_ref{this};
    AppScaffold* m_marco;
    QPushButton* m_agregar;
    AsyncPane* m_panel;
    QStackedWidget* m_paginas;
    AreaRefrescable* m_area;
    ListaDeFilas* m_lista;
    QWidget* m_vacia;
    QList<RemitoListItem*> m_filas;
};
