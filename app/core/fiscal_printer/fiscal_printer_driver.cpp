/*
 * Turns a model code into a driver whose print task always fails with an exception carrying the
 * model's label. Both the exception's what() and its mensaje() are built by textoNoImplementado(),
 * so they read the same.
 */
#include "core/fiscal_printer/fiscal_printer_driver.h"

#include "core/fiscal_printer/marcas_impresora_fiscal.h"

namespace {

QString textoNoImplementado(const QString& etiqueta) {
    return QStringLiteral("Todavía no hay soporte para imprimir en ") + etiqueta +
           QStringLiteral(
               ". La venta se registró igual, pero el ticket fiscal hay que emitirlo por fuera de la app "
               "por ahora.");
}

// The only driver there is: it touches no port and always refuses.
class SinImplementar : public FiscalPrinterDriver {
public:
    explicit SinImplementar(QString etiqueta) : m_etiqueta(std::move(etiqueta)) {}

    QCoro::Task<void> imprimirTicket(FiscalPrinterConfig) override {
        throw FiscalPrinterNoImplementadoException(m_etiqueta);
        // Never reached, but it makes this function a coroutine: the exception is stored in the
        // task and surfaces at co_await, not at the call.
        co_return;
    }

private:
    QString m_etiqueta;
};

}  // namespace

// The base is initialized before the member, so the text is built before etiqueta is moved away.
FiscalPrinterNoImplementadoException::FiscalPrinterNoImplementadoException(QString etiqueta)
    : std::runtime_error(textoNoImplementado(etiqueta).toStdString()), m_etiqueta(std::move(etiqueta)) {}

QString FiscalPrinterNoImplementadoException::mensaje() const { return textoNoImplementado(m_etiqueta); }

std::unique_ptr<FiscalPrinterDriver> driverParaMarca(const QString& codigo) {
    return std::make_unique<SinImplementar>(etiquetaImpresoraFiscal(codigo).value_or(codigo));
}
