#pragma once
// One purchase as the backend holds it: the supplier, when it was entered and by whom, the invoice number,
// the payment method, the reason of a voided purchase, the lines and the total. A purchase cannot be edited;
// a user allowed to take returns ("ingresar_devoluciones") may void one that stands, with a reason, after
// which it is read again from the backend. Signed out, the page gives way to the sign-in page.
#include "models/compra_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QString>

#include <optional>

class QToolButton;
class QVBoxLayout;

class CompraDetailScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit CompraDetailScreen(QString compraId, QWidget* parent = nullptr);
    const QString& compraId() const { return m_compraId; }

    QToolButton* accionAnular() const { return m_accionAnular; }

    // The title-bar action: asks for the reason, then voids.
    void anular();

private:
    void render(const CompraModel& compra);
    void actualizarAcciones();
    void enviarAnulacion(const QString& motivo);

    QString m_compraId;
    std::optional<CompraModel> m_compra;  // loaded and not failed since
    bool m_puedeAnular = false;

    QToolButton* m_accionAnular;
    QVBoxLayout* m_columna;
    QWidget* m_contenido = nullptr;
};
