#pragma once
// "Compras": the first page of the business's purchases from suppliers, in the backend's order, one
// CompraListItem each (tapped: its detail). A user allowed to enter purchases ("ingresar_compras") gets the
// floating "+" that opens a new purchase.
#include "screens/comun/pagina_de_lista.h"

#include <QList>

class CompraListItem;

class ComprasListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit ComprasListScreen(QWidget* parent = nullptr);

    QList<CompraListItem*> filas() const;
    void abrirNuevo() override;
};
