#pragma once
// The form of a customer or a supplier: a plain page with its title bar, "Nombre" first, the fields each area
// adds, the switch "Activo" when editing, and "Guardar" last (disabled, with a spinner, while saving).
//
// "Guardar": a blank name is refused with "El nombre es obligatorio"; then the area's own reading of its fields
// (which may refuse with its message); then the body, with "activo" added last when editing, goes to the area's
// request. Success closes the page; a failure shows "Error al guardar: " and the backend's message, each field the
// backend named gets its message under it, and the page keeps what was typed. The request and what it invalidates
// run to their end even when the page was left meanwhile.
#include "core/json/json.h"
#include "core/state/widget_ref.h"
#include "core/widgets/app_text_field.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class Interruptor;
class PrimaryButton;
class QHBoxLayout;
class QVBoxLayout;

class FormularioDeTercero : public PaginaDeFormulario {
    Q_OBJECT
public:
    struct Datos {
        QString objectName;
        QString titulo;
        std::optional<bool> activo;  // the record's flag when editing; none for a new record
    };

    bool esEdicion() const { return m_activo != nullptr; }
    AppTextField* nombre() const { return m_nombre; }
    // Null for a new record.
    Interruptor* activo() const { return m_activo; }
    PrimaryButton* botonGuardar() const { return m_guardar; }
    bool guardando() const { return ocupado(); }

    // What "Guardar" does.
    void guardar();

    static inline const QString kNombreObligatorio = QStringLiteral("El nombre es obligatorio");

protected:
    explicit FormularioDeTercero(const Datos& datos, QWidget* parent = nullptr);

    // Where a field goes: under the previous ones, or beside the last (two short fields share a line).
    enum class Lugar { debajo, alLado };
    // A text field after the previous ones; `clave` is the body's key, under which the backend names its errors.
    AppTextField* agregarCampo(const QString& etiqueta, const char* nombre, const char* clave,
                               Lugar lugar = Lugar::debajo,
                               AppTextField::KeyboardType teclado = AppTextField::KeyboardType::text,
                               const QString& prefijo = {}, const QString& pista = {});
    // Any other control after the previous fields (ownership taken).
    void agregarControl(QWidget* control, Lugar lugar = Lugar::debajo);

    // The body of the fields (without "activo"), or none after showing why it is refused. The name is not blank.
    virtual std::optional<Json> cuerpo() = 0;
    // The request of `cuerpo` and the invalidations after it. It must not refer to the page: it runs to its end
    // also when the page is gone.
    virtual QCoro::Task<void> enviar(Json cuerpo) = 0;

    // `clave` with the trimmed text of `campo`, only when that is not blank.
    static void siNoVacio(Json& cuerpo, const char* clave, const AppTextField* campo);

    WidgetRef& ref() { return m_ref; }

private:
    QWidget* construirActivo(bool activo, QWidget* padre);
    void mostrarErrores(const std::exception_ptr& error);

    QVBoxLayout* m_campos;
    QHBoxLayout* m_ultimaLinea = nullptr;
    AppTextField* m_nombre;
    Interruptor* m_activo = nullptr;
    PrimaryButton* m_guardar;
    QList<std::pair<QString, AppTextField*>> m_porClave;
    WidgetRef m_ref{this};
};
