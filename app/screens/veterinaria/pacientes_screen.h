#pragma once
// Placeholder until the page is built: framed as its section, it says that it is not available yet.
#include "screens/comun/pagina_pendiente.h"

class PacientesScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit PacientesScreen(QWidget* parent = nullptr);
};
