/*
 * Reads the list of short-stocked articles from JSON and writes it out again as CSV text.
 * FaltantesModel reads each row through FaltanteModel, so one bad row makes the whole read throw.
 * The export works on the rows held in memory and passes its text columns through celdaDeTexto,
 * which keeps each cell inside its column.
 */
#include "models/faltante_model.h"

#include "core/json/lectura.h"

#include <QStringList>

namespace {

// The apostrophe goes in before the quoting, so it ends up inside the quotes. Inner quotes are
// doubled before the outer pair is added, or that pair would be doubled too. For example =A;"B"
// becomes "'=A;""B""". A missing value gives an empty cell, so the columns stay aligned.
QString celdaDeTexto(const std::optional<QString>& valor) {
    if (!valor) return QString();
    QString celda = *valor;
    static const QString inicioDeFormula = QStringLiteral("=+-@");
    if (!celda.isEmpty() && inicioDeFormula.contains(celda.front())) celda.prepend(QLatin1Char('\''));
    // A line break is quoted too: unquoted, it would split the row in two.
    const bool comillas = celda.contains(QLatin1Char(';')) || celda.contains(QLatin1Char('"')) ||
                          celda.contains(QLatin1Char('\r')) || celda.contains(QLatin1Char('\n'));
    if (!comillas) return celda;
    celda.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + celda + QLatin1Char('"');
}

}  // namespace

FaltanteModel FaltanteModel::fromJson(const Json& json) {
    leer::objeto(json);
    FaltanteModel f;
    f.id = leer::texto(json, "id");
    f.descripcion = leer::texto(json, "descripcion");
    f.marca = leer::textoOpcional(json, "marca");
    f.rubro = leer::textoOpcional(json, "rubro");
    f.codigoBarras = leer::textoOpcional(json, "codigo_barras");
    f.stockActual = leer::entero(json, "stock_actual");
    f.stockMinimo = leer::entero(json, "stock_minimo");
    f.faltan = leer::entero(json, "faltan");
    return f;
}

FaltantesModel FaltantesModel::fromJson(const Json& json) {
    leer::objeto(json);
    FaltantesModel m;
    m.data = leer::lista(json, "data", &FaltanteModel::fromJson);
    m.sinStock = leer::entero(json, "sin_stock", 0);
    return m;
}

QString FaltantesModel::aCsv() const {
    static const QString finDeLinea = QStringLiteral("\r\n");
    QString csv = QString(QChar(0xFEFF)) +
                  QStringLiteral("producto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan") + finDeLinea;
    for (const FaltanteModel& f : data) {
        // The cells must follow the order of the header line. Numbers skip celdaDeTexto: a stock
        // of -3 would otherwise get an apostrophe and become text.
        const QStringList celdas{celdaDeTexto(f.descripcion),    celdaDeTexto(f.marca),
                                 celdaDeTexto(f.rubro),          celdaDeTexto(f.codigoBarras),
                                 QString::number(f.stockActual), QString::number(f.stockMinimo),
                                 QString::number(f.faltan)};
        csv += celdas.join(QLatin1Char(';')) + finDeLinea;
    }
    return csv;
}
