#pragma once
// "Presupuestos": the first page of the business's quotes (one painted row each), each row opening its detail,
// and for those who may sell the floating "Nuevo presupuesto", whose saved quote then opens in its detail.
#include "core/navigation/screen.h"
#include "core/state/widget_ref.h"
#include "models/presupuesto_model.h"

#include <QList>

class AreaRefrescable;
class AsyncPane;
class EstadoVacio;
class PresupuestoListItem;
class PresupuestosListModel;
class QListView;
class QStackedWidget;

class PresupuestosListScreen : public Screen {
    Q_OBJECT
public:
    explicit PresupuestosListScreen(QWidget* parent = nullptr);

    QListView* vista() const { return m_vista; }
    PresupuestosListModel* modelo() const { return m_modelo; }
    PresupuestoListItem* filas() const { return m_filas; }
    EstadoVacio* vacio() const { return m_vacio; }
    AsyncPane* panel() const { return m_pane; }
    AreaRefrescable* area() const { return m_area; }
    QWidget* botonNuevo() const { return m_nuevo; }

    // What tapping a row does: the quote's detail.
    void abrirPresupuesto(const PresupuestoModel& presupuesto);
    // What "Nuevo presupuesto" does: the form; a saved quote then opens in its detail.
    void nuevoPresupuesto();

private:
    void construirLista();
    void construirBotonNuevo(class AppScaffold* marco);
    void render(const QList<PresupuestoModel>& presupuestos);

    QListView* m_vista;
    PresupuestosListModel* m_modelo;
    PresupuestoListItem* m_filas;
    EstadoVacio* m_vacio;
    QStackedWidget* m_datos;
    AsyncPane* m_pane;
    AreaRefrescable* m_area;
    QWidget* m_nuevo;
    WidgetRef m_ref{this};
};
