#pragma once
// The driver of a fiscal printer. No model has a working one yet: every driver handed out refuses to print
// with FiscalPrinterNoImplementadoException, whose text the point of sale shows as it stands.
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// What a driver needs to reach the device, as the business stored it under its tenant.
struct FiscalPrinterConfig {
    QString marca;  // model code of the registry
    QString puerto;
    std::optional<qint64> baudRate;
};

class FiscalPrinterNoImplementadoException : public std::runtime_error {
public:
    explicit FiscalPrinterNoImplementadoException(QString etiqueta);

    // The model's label (or the code itself when the registry does not know it).
    const QString& etiqueta() const { return m_etiqueta; }
    // "Todavía no hay soporte para imprimir en <label>. La venta se registró igual, ..."
    QString mensaje() const;

private:
    QString m_etiqueta;
};

class FiscalPrinterDriver {
public:
    virtual ~FiscalPrinterDriver() = default;
    // Prints a fiscal ticket; a failure is an exception.
    virtual QCoro::Task<void> imprimirTicket(FiscalPrinterConfig config) = 0;
};

// A new driver for the model code: always one that refuses, labelled with the registry's label of the
// code, or with the code itself when the registry does not hold it.
std::unique_ptr<FiscalPrinterDriver> driverParaMarca(const QString& codigo);
