#pragma once
// Placeholder until the page is built: the electronic-invoicing set-up.
#include "screens/shell/pagina_pendiente.h"

class ArcaScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ArcaScreen(QWidget* parent = nullptr);
};
