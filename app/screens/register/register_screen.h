#pragma once
// The registration of a new business and its owner, in the dark frame with its back bar and without the
// product's brand: the business's data, the owner's access data and the contract of use. Nothing is sent
// before a VAT condition is chosen and the contract accepted; every other check is the backend's, whose
// per-field messages show under the fields. The outcome arrives through the session: an error is shown
// under the fields and in a snack bar, a user leaves the home page as the only page.
#include "core/navigation/screen.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "models/tenant_registration_data.h"
#include "sesion/auth_controller.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

class AppTextField;
class AuthLayout;
class CondicionIvaDropdown;
class ContratoCheckbox;
class PrimaryButton;
class QVBoxLayout;

class RegisterScreen : public Screen {
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget* parent = nullptr);

    AuthLayout* layoutDeIngreso() const { return m_layout; }
    // The text field whose value goes under `clave` ("nombre_comercio", "password"...); nullptr for another key.
    AppTextField* campo(const QString& clave) const;
    CondicionIvaDropdown* condicionIva() const { return m_condicionIva; }
    ContratoCheckbox* contrato() const { return m_contrato; }
    PrimaryButton* botonCrear() const { return m_crear; }
    const std::optional<ValidationErrors>& errores() const { return m_errores; }
    bool errorDeContrato() const { return m_errorDeContrato; }

    // The action of "Crear negocio".
    void submit();

    // The messages of a failed registration: no answer and 429 have their own general texts, any other
    // request error is decoded, anything else gives "No pudimos crear tu negocio. Probá de nuevo.".
    static ValidationErrors erroresDeRegistro(const std::exception_ptr& error);

    static inline const QString kErrorContrato = QStringLiteral("Tenés que aceptar el contrato para crear tu negocio.");
    static inline const QString kElegiCondicion = QStringLiteral("Elegí tu condición frente al IVA.");

private:
    void construirDatosDelNegocio(QVBoxLayout* col);
    void construirDatosDeAcceso();
    void agregarSeccion(const QString& texto);
    AppTextField* agregarCampo(const QString& etiqueta, const QString& clave, bool oculto = false,
                               std::optional<int> teclado = std::nullopt);
    void mostrarErrores(std::optional<ValidationErrors> errores);
    void alCambiarSesion(const Sesion& nueva);
    QString texto(const char* clave) const;

    WidgetRef m_ref{this};
    AuthLayout* m_layout;
    QWidget* m_contenido;
    QList<std::pair<QString, AppTextField*>> m_campos;
    CondicionIvaDropdown* m_condicionIva = nullptr;
    ContratoCheckbox* m_contrato = nullptr;
    PrimaryButton* m_crear = nullptr;
    std::optional<CondicionIva> m_condicion;
    bool m_aceptado = false;
    bool m_errorDeContrato = false;
    std::optional<ValidationErrors> m_errores;
};
