#pragma once
// Placeholder until the page is built: framed as its section, it says that it is not available yet.
#include "screens/comun/pagina_pendiente.h"

class ArticuloDetailScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ArticuloDetailScreen(QString articuloId, QWidget* parent = nullptr);
    const QString& articuloId() const { return m_articuloId; }

private:
    QString m_articuloId;
};
