#pragma once
// Placeholder until the page is built: framed as its section, it says that it is not available yet.
#include "screens/shell/pagina_pendiente.h"

class PosScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit PosScreen(QWidget* parent = nullptr);
};
