#pragma once
// "Remitos": the first page of the business's delivery notes, in the backend's order, one RemitoListItem each
// (tapped: its detail). A user allowed to sell ("ingresar_ventas") gets the floating "+" that makes a new note.
#include "screens/comun/pagina_de_lista.h"

#include <QList>

class RemitoListItem;

class RemitosListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit RemitosListScreen(QWidget* parent = nullptr);

    QList<RemitoListItem*> filas() const;
    void abrirNuevo() override;
};
