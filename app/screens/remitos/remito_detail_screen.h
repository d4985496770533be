#pragma once
// One delivery note as the backend holds it: number and state, date, customer, seller, the reason of a voided
// note, the lines priced by the backend and the total. A note in force can be turned into a sale (by a user who
// may sell; the page then gives way to the sale) or voided with a reason (by one who may take returns); a
// converted or voided note offers nothing. Signed out, the page gives way to the sign-in page.
#include "core/network/id_de_accion.h"
#include "models/remito_model.h"
#include "models/user_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QString>

#include <optional>

class QPushButton;
class QVBoxLayout;

class RemitoDetailScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    static inline const QString kSinCliente =
        QStringLiteral("Este remito no tiene cliente asociado, no se puede facturar a cuenta corriente.");

    explicit RemitoDetailScreen(QString remitoId, QWidget* parent = nullptr);
    const QString& remitoId() const { return m_remitoId; }

    // None until a note in force has loaded (and for a user without the permission).
    QPushButton* botonConvertir() const { return m_convertir; }
    QPushButton* botonAnular() const { return m_anular; }

    void convertirAVenta();
    void anular();

private:
    void render(const RemitoModel& remito);
    void actualizarAcciones();
    void enviarAnulacion(const QString& motivo);

    QString m_remitoId;
    std::optional<RemitoModel> m_remito;
    // The person's conversion (core/network/id_de_accion.h): this page's retry of it is the same action.
    IdDeAccion m_conversion;
    std::optional<UserModel> m_usuario;

    QVBoxLayout* m_columna;
    QWidget* m_contenido = nullptr;
    QPushButton* m_convertir = nullptr;
    QPushButton* m_anular = nullptr;
};
