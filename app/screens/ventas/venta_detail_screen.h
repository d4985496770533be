#pragma once
// Placeholder until the page is built: the detail of one sale.
#include "screens/shell/pagina_pendiente.h"

class VentaDetailScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit VentaDetailScreen(QString ventaId, QWidget* parent = nullptr);
    const QString& ventaId() const { return m_ventaId; }

private:
    QString m_ventaId;
};
