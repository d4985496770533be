#include "documentos/presupuesto_pdf.h"

QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString>) {
    co_return std::nullopt;
}

QCoro::Task<QByteArray> presupuestoPdf(PresupuestoModel, std::optional<QByteArray>) {
    co_return QByteArray();
}
