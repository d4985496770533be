#pragma once
// "Nuevo empleado": name, e-mail, a temporary password, the role and an optional commission. A saved
// employee reloads the list and closes the form.
#include "core/state/state.h"
#include "screens/comun/pagina_de_formulario.h"

class AppTextField;
class PrimaryButton;
class QComboBox;

class EmpleadoFormScreen : public PaginaDeFormulario {
    Q_OBJECT
public:
    explicit EmpleadoFormScreen(QWidget* parent = nullptr);

    static inline const QString kIncompleto =
        QStringLiteral("Completá nombre, email y una contraseña de al menos 6 caracteres");

    AppTextField* nombre() const { return m_nombre; }
    AppTextField* email() const { return m_email; }
    AppTextField* password() const { return m_password; }
    AppTextField* comision() const { return m_comision; }
    QComboBox* rol() const { return m_rol; }
    PrimaryButton* botonGuardar() const { return m_guardar; }
    // The role chosen: "cajero" or "admin_comercio".
    QString rolElegido() const { return m_rolElegido; }

    void guardar();

private:
    AppTextField* m_nombre;
    AppTextField* m_email;
    AppTextField* m_password;
    AppTextField* m_comision;
    QComboBox* m_rol;
    PrimaryButton* m_guardar;
    QString m_rolElegido;
    WidgetRef m_ref{this};
};
