#pragma once
// The one way a form page is built: the page bar with its title, a scrolling column centred at most `anchoMaximo`
// wide that the page fills with its fields, the main button at the column's foot (busy while the page is), the
// marks under numbers that cannot be read with one snack for them, and the save that reloads what shows the record
// and closes the page.
//
//   MiFormScreen::MiFormScreen(QWidget* parent)
//       : PaginaDeFormulario({.objectName = "MiFormScreen", .titulo = "Nuevo...", .anchoMaximo = 760}, parent) {
//       columna()->addWidget(m_nombre = new CampoTexto({.etiqueta = "Nombre"}, contenido()));
//       m_guardar = agregarBotonPrincipal(QStringLiteral("Guardar"), [this] { guardar(); });
//   }
//   void MiFormScreen::guardar() {
//       if (ocupado()) return;
//       guardarYCerrar(this, m_ref, repo.crear(cuerpo()), {.recargar = [](ProviderContainer& c) {...}},
//                      [this](const std::exception_ptr& e) { mostrarSnack(mensajeDeFalloDeSolicitud(e)); });
//   }
//
// Two short fields share a line through ParDeCampos (core/widgets/par_de_campos.h), which stacks them on a narrow
// page. A page in the section frame instead takes the foot button and the save alone: the purchase and the delivery
// note through FormularioDeLineas (formulario_de_lineas.h), the quote and the credit note directly.
#include "core/navigation/app_navigator.h"
#include "core/navigation/screen.h"
#include "core/navigation/tras_escribir.h"
#include "core/state/widget_ref.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/snack_host.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <utility>

class PrimaryButton;
class QVBoxLayout;

// A text field of a form, named `nombre`; Enter moves on to the next field.
AppTextField* campoDeFormulario(AppTextField::Options opciones, const char* nombre, QWidget* padre = nullptr);
// The main button at the foot of a form: the PrimaryButton as high as a field's box.
PrimaryButton* botonDePie(const QString& texto, std::function<void()> alPresionar, const char* nombre, QWidget* padre);

// What a save reloads, and how the page closes after it.
struct Guardado {
    // What shows the record; it runs after the write also when the page was left meanwhile.
    std::function<void(ProviderContainer&)> recargar;
    // A failure after which the write may have been applied all the same (it reloads too).
    std::function<bool(const std::exception_ptr&)> tambienTrasElFallo = {};
    // The page closes with the stored record as its result (for an opener that awaits it).
    bool devuelveElRegistro = false;
    // A snack over the page beneath, once this one has left.
    QString avisoAlCerrar = {};
};

// Sends `escritura` with the page busy; on success reloads and closes `pagina`, on failure `alFallar` (the page
// keeps what was typed).
template <typename T, typename E>
void guardarYCerrar(Screen* pagina, WidgetRef& ref, QCoro::Task<T> escritura, Guardado guardado, E&& alFallar) {
    const bool devuelve = guardado.devuelveElRegistro;
    pagina->alTerminar(
        trasEscribir(std::move(escritura), ref.container(), std::move(guardado.recargar),
                     std::move(guardado.tambienTrasElFallo)),
        [pagina, devuelve, aviso = std::move(guardado.avisoAlCerrar),
         ocupado = pagina->marcarOcupado()](const T& registro) {
            SnackHost* snacks = aviso.isEmpty() ? nullptr : SnackHost::of(pagina);
            if (AppNavigator* nav = pagina->navegador()) {
                if (devuelve)
                    nav->remove(pagina, QVariant::fromValue(registro));
                else
                    nav->remove(pagina);
            }
            if (snacks) snacks->mostrar(aviso);
        },
        std::forward<E>(alFallar));
}

class PaginaDeFormulario : public Screen {
    Q_OBJECT
public:
    static inline const QString kNumeroIlegible = QStringLiteral("Escribí un número, por ejemplo 4,5.");
    static inline const QString kEnteroIlegible = QStringLiteral("Escribí un número entero, por ejemplo 80.");
    static inline const QString kNumerosIlegibles = QStringLiteral("Revisá los números marcados.");

protected:
    struct Forma {
        QString objectName;
        QString titulo;
        int anchoMaximo;
        int margen = Espacio::xl;  // around the fields
        int separacion = 0;        // between two fields (a CampoTexto keeps its own space under it)
    };
    // While the page is busy the main button shows its spinner, or says "Guardando..." disabled.
    enum class Espera { spinner, guardando };

    explicit PaginaDeFormulario(const Forma& forma, QWidget* parent = nullptr);

    // The column the page adds its fields to, and its layout.
    QWidget* contenido() const { return m_contenido; }
    QVBoxLayout* columna() const { return m_columna; }
    // The main button after what the column holds, with the free space under it. Once, after the fields.
    PrimaryButton* agregarBotonPrincipal(const QString& texto, std::function<void()> alPresionar,
                                         Espera espera = Espera::spinner);

    // False after the snack kNumerosIlegibles when a number field is marked (`legibles` false).
    bool numerosLegibles(bool legibles) const;

private:
    QWidget* m_contenido;
    QVBoxLayout* m_columna;
};
