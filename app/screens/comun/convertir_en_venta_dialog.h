#pragma once
// Turning a quote or a delivery note into a sale: the dialog that picks the payment method, and the steps up to
// the request that both pages run.
//
// The dialog offers the five payment methods as choice chips, whatever the window's width, starting on the code it
// is given ("efectivo" when opened). It keeps the choice shown and reports every change through `alCambiar`, so the
// caller keeps the chosen code. "Cancelar" closes with false, "Confirmar" with true; Escape or a click outside give
// none.
//
//   alTerminar(ConvertirEnVentaDialog::elegir(this, kTextos, conCliente),
//              [this](const ConvertirEnVentaDialog::Eleccion& e) {
//                  if (e.rechazo) mostrarSnack(*e.rechazo, ConvertirEnVentaDialog::kDuracionRechazo);
//                  else if (e.formaPago) enviarConversion(*e.formaPago);
//              });
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "models/venta_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FormaPagoSelector;
class QPushButton;

class ConvertirEnVentaDialog : public DialogCard {
    Q_OBJECT
public:
    using AlCambiar = std::function<void(const QString& codigo)>;

    // The texts of the document being converted.
    struct Textos {
        QString titulo;
        // The refusal of "cuenta_corriente" for a document without a customer.
        QString sinCliente;
    };
    // What the steps gave: the code to send, or the refusal to show; neither when the person cancelled.
    struct Eleccion {
        std::optional<QString> formaPago;
        std::optional<QString> rechazo;
    };

    static inline const QString kFormaInicial = QStringLiteral("efectivo");
    static inline const QString kCuentaCorriente = QStringLiteral("cuenta_corriente");
    static constexpr int kDuracionRechazo = 4000;

    // "efectivo", "tarjeta", "transferencia", "mercado_pago", "cuenta_corriente".
    static const QStringList& opciones();

    ConvertirEnVentaDialog(QString formaPago, AlCambiar alCambiar, const QString& titulo, QWidget* parent = nullptr);

    FormaPagoSelector* selector() const { return m_selector; }
    const QString& formaPago() const { return m_formaPago; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    QPushButton* botonConfirmar() const { return m_confirmar; }

    // Shows the dialog in the window of `desde` and awaits it: true, false, or none (dismissed, no dialog layer,
    // or `desde` destroyed meanwhile, which closes the dialog).
    static QCoro::Task<std::optional<bool>> pedir(QWidget* desde, QString formaPago, AlCambiar alCambiar,
                                                  QString titulo);

    // The steps before the request: the dialog from "efectivo"; only a confirmation goes on; "cuenta_corriente"
    // without a customer is refused with `textos.sinCliente` before anything is sent.
    static QCoro::Task<Eleccion> elegir(QWidget* desde, Textos textos, bool conCliente);

private:
    QString m_formaPago;
    AlCambiar m_alCambiar;
    FormaPagoSelector* m_selector;
    QPushButton* m_cancelar;
    QPushButton* m_confirmar;
};

// What both detail pages run on "Convertir en venta": the steps of ConvertirEnVentaDialog::elegir on `pagina`; a
// refusal shown for 4 s; else, busy while `convertir(formaPago)` runs (a second confirmation meanwhile sends
// nothing), `recargar` on the container once it succeeds (and the sale's customer's account, and this device's
// register, where the sale lands), and the sale's page in place of `pagina`; a refusal shows
// "No se pudo convertir: " and the message; a failure that leaves unknown whether the sale was made (no answer, or
// an unreadable one) reloads the same (every customer's account, the sale's customer being unknown) and says "No
// sabemos si la venta quedó registrada: revisá la lista antes de intentar de nuevo.".
void convertirEnVenta(Screen* pagina, const ConvertirEnVentaDialog::Textos& textos, bool conCliente,
                      std::function<QCoro::Task<VentaModel>(QString formaPago)> convertir,
                      ProviderContainer& contenedor, std::function<void(ProviderContainer&)> recargar);
