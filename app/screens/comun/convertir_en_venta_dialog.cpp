/*
 * Asks for a payment method in a dialog, sends the conversion of a document into a sale, and puts
 * the sale's page in place of the document's. convertirEnVenta drives it: elegir opens the dialog
 * through pedir and reduces the answer to an Eleccion, which is a refusal, a code to send, or
 * empty. A code starts the request, wrapped first by recargandoSuCuenta for the customer's account
 * and then by trasEscribir for the other reloads. The page's busy mark ties the steps together: it
 * is checked before the dialog opens and again before the request leaves.
 */
#include "screens/comun/convertir_en_venta_dialog.h"

#include "controllers/caja_controller.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "providers/clientes_providers.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/secciones.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kAnchoConversion = 420;

// The sale made moved its customer's account: that account is read again too, once the sale tells whose it is.
// When the answer was lost the sale's customer is not known: every customer's account is read again.
QCoro::Task<VentaModel> recargandoSuCuenta(QCoro::Task<VentaModel> conversion, ProviderContainer& contenedor) {
    // The reload is prepared before the request is awaited, when the customer is still unknown, so
    // the closure shares this holder and reads the id once the sale has filled it in. The id must
    // therefore be stored before recargar() is called.
    auto clienteId = std::make_shared<std::optional<QString>>();
    const auto recargar =
        recargaSegura(contenedor, [clienteId](ProviderContainer& c) { recargarCuentaDeCliente(c, *clienteId); });
    const auto recargarTodas = recargaSegura(contenedor, [](ProviderContainer& c) {
        c.invalidate(clienteVentasProvider);
        c.invalidate(clienteEstadisticasProvider);
        c.invalidate(clienteCuentaCorrienteProvider);
    });
    // The failure is carried out of the catch block, so that it can be classified first and then
    // rethrown unchanged for the caller's own error handling.
    std::exception_ptr fallo;
    try {
        VentaModel venta = co_await std::move(conversion);
        *clienteId = venta.clienteId;
        recargar();
        co_return venta;
    } catch (...) {
        fallo = std::current_exception();
    }
    // A plain refusal made no sale, so it reloads nothing here; an uncertain outcome may have
    // moved some account.
    if (esEscrituraIncierta(fallo)) recargarTodas();
    std::rethrow_exception(fallo);
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid for callers that
// keep it. The list goes to the selector in this order.
const QStringList& ConvertirEnVentaDialog::opciones() {
    static const QStringList codigos{QStringLiteral("efectivo"), QStringLiteral("tarjeta"),
                                     QStringLiteral("transferencia"), QStringLiteral("mercado_pago"), kCuentaCorriente};
    return codigos;
}

ConvertirEnVentaDialog::ConvertirEnVentaDialog(QString formaPago, AlCambiar alCambiar, const QString& titulo,
                                               QWidget* parent)
    : DialogCard(parent), m_formaPago(std::move(formaPago)), m_alCambiar(std::move(alCambiar)) {
    setObjectName(QStringLiteral("ConvertirEnVentaDialog"));
    setTitle(titulo);
    // The chips always, whatever the window's width.
    m_selector = new FormaPagoSelector(
        m_formaPago,
        [this](const QString& codigo) {
            // The dialog holds the choice and hands it back to the selector, so the chip shown and
            // formaPago() agree before the caller hears of the change. An empty m_alCambiar is
            // allowed.
            m_formaPago = codigo;
            m_selector->setValor(codigo);
            if (m_alCambiar) m_alCambiar(codigo);
        },
        opciones(), true, this);
    m_selector->setMinimumWidth(kAnchoConversion);
    body()->addWidget(m_selector);
    // The QVariant of each action is the result the dialog closes with, which pedir reads as a
    // bool.
    m_cancelar = addAction(QStringLiteral("Cancelar"), QVariant(false));
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_confirmar = addAction(QStringLiteral("Confirmar"), QVariant(true));
    m_confirmar->setObjectName(QStringLiteral("confirmar"));
    m_confirmar->setProperty("variante", QStringLiteral("relleno"));
}

QCoro::Task<std::optional<bool>> ConvertirEnVentaDialog::pedir(QWidget* desde, QString formaPago, AlCambiar alCambiar,
                                                               QString titulo) {
    // Without a dialog layer nothing is built and the callback does not run; the caller gets the
    // same empty answer as for a dismissed dialog.
    DialogHost* host = DialogHost::of(desde);
    if (!host) co_return std::nullopt;
    // The dialog is also the context object of the connection below: if it is destroyed before
    // `desde`, the connection goes with it and the lambda cannot run on a dead pointer.
    auto* dialogo = new ConvertirEnVentaDialog(std::move(formaPago), std::move(alCambiar), titulo);
    // A page that goes away takes its open dialog with it.
    QObject::connect(desde, &QObject::destroyed, dialogo, [dialogo] { dialogo->cerrar(); });
    co_return co_await host->mostrarPara<bool>(dialogo);
}

QCoro::Task<ConvertirEnVentaDialog::Eleccion> ConvertirEnVentaDialog::elegir(QWidget* desde, Textos textos,
                                                                             bool conCliente) {
    // The chosen code lives here, not in the dialog, which is gone once it closes.
    auto elegida = std::make_shared<QString>(kFormaInicial);
    const std::optional<bool> confirmado = co_await pedir(
        desde, *elegida, [elegida](const QString& codigo) { *elegida = codigo; }, textos.titulo);
    // Comparing the optional with true covers both ways out: an empty answer and false each differ
    // from true, so both end in an empty Eleccion.
    if (confirmado != true) co_return Eleccion{};
    // With conCliente false, "cuenta_corriente" returns only rechazo, while "efectivo" passes on
    // to formaPago. At most one of the two fields is set.
    if (*elegida == kCuentaCorriente && !conCliente) co_return Eleccion{.rechazo = textos.sinCliente};
    co_return Eleccion{.formaPago = *elegida};
}

// `contenedor` is captured by reference through both stages, so it must outlive them. `convertir`
// is not called until a code has been confirmed.
void convertirEnVenta(Screen* pagina, const ConvertirEnVentaDialog::Textos& textos, bool conCliente,
                      std::function<QCoro::Task<VentaModel>(QString formaPago)> convertir,
                      ProviderContainer& contenedor, std::function<void(ProviderContainer&)> recargar) {
    if (pagina->ocupado()) return;
    pagina->alTerminar(
        ConvertirEnVentaDialog::elegir(pagina, textos, conCliente),
        [pagina, convertir = std::move(convertir), &contenedor,
         recargar = std::move(recargar)](const ConvertirEnVentaDialog::Eleccion& eleccion) {
            if (eleccion.rechazo) {
                pagina->mostrarSnack(*eleccion.rechazo, ConvertirEnVentaDialog::kDuracionRechazo);
                return;
            }
            if (!eleccion.formaPago || pagina->ocupado()) return;  // cancelled, or a second confirmation
            // The sale lands in this device's register, whatever it was paid with: the register is read again.
            auto recargarConCaja = [recargar](ProviderContainer& c) {
                recargar(c);
                c.invalidate(cajaControllerProvider);
            };
            // The nesting sets the order: the customer's account is reloaded inside the inner
            // task, before trasEscribir sees its result. `ocupacion` is not read by the callback;
            // it is captured so that the busy mark lasts as long as the callback is held.
            pagina->alTerminar(
                trasEscribir(recargandoSuCuenta(convertir(*eleccion.formaPago), contenedor), contenedor,
                             recargarConCaja, esEscrituraIncierta),
                [pagina, ocupacion = pagina->marcarOcupado()](const VentaModel& venta) {
                    // Without a navigator the page simply stays, though the sale has been made.
                    if (AppNavigator* nav = pagina->navegador())
                        nav->replace(pagina, crearPagina(DetalleDeVenta{venta.id}));
                },
                [pagina](const std::exception_ptr& fallo) {
                    // The gender makes the Spanish message agree with "la venta".
                    pagina->mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo convertir: "),
                                                                  QStringLiteral("la venta"), Genero::femenino));
                });
        });
}
