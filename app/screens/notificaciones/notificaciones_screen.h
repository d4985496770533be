#pragma once
// Placeholder until the page is built.
#include "screens/shell/pagina_pendiente.h"

class NotificacionesScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit NotificacionesScreen(QWidget* parent = nullptr);
};
