#pragma once
// "Presupuestos": the first page of the business's quotes (one painted row each), each row opening its detail,
// and for those who may sell the floating "Nuevo presupuesto", whose saved quote then opens in its detail.
#include "models/presupuesto_model.h"
#include "screens/comun/pagina_de_lista.h"

class PresupuestoListItem;
class PresupuestosListModel;
class QListView;

class PresupuestosListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit PresupuestosListScreen(QWidget* parent = nullptr);

    QListView* vista() const { return m_vista; }
    PresupuestosListModel* modelo() const { return m_modelo; }
    PresupuestoListItem* filas() const { return m_filas; }

    // What tapping a row does: the quote's detail.
    void abrirPresupuesto(const PresupuestoModel& presupuesto);
    // What "Nuevo presupuesto" does: the form; a saved quote then opens in its detail.
    void abrirNuevo() override;

private:
    QListView* m_vista;
    PresupuestosListModel* m_modelo;
    PresupuestoListItem* m_filas;
};
