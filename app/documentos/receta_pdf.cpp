#include "documentos/receta_pdf.h"

QCoro::Task<QByteArray> recetaPdf(ConsultaModel, MascotaModel, QString) {
    co_return QByteArray();
}
