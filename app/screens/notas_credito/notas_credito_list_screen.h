#pragma once
// The section "Notas de crédito": the first page of the business's credit notes, newest as the backend
// orders them, one NotaCreditoListItem each; the list reloads with a pull (or F5). Signed out, the page
// gives way to the sign-in page.
#include "screens/comun/pagina_de_lista.h"

class NotasCreditoListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit NotasCreditoListScreen(QWidget* parent = nullptr);
};
