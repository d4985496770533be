#pragma once
// Placeholder until the page is built.
#include "screens/shell/pagina_pendiente.h"

class StockFaltanteScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit StockFaltanteScreen(QWidget* parent = nullptr);
};
