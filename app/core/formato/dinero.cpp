#include "core/formato/dinero.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Rounds to an integer, halves away from zero, saturating where a qint64 ends (and 0 for NaN).
qint64 redondear(double valor) {
    if (std::isnan(valor)) return 0;
    constexpr double limite = 9223372036854774784.0;  // the largest double below 2^63
    if (valor >= limite) return std::numeric_limits<qint64>::max();
    if (valor <= -limite) return std::numeric_limits<qint64>::min();
    return std::llround(valor);
}

quint64 magnitud(qint64 v) { return v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v); }

QString dosCifras(quint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString conMiles(quint64 entero) {
    const QString cifras = QString::number(entero);
    QString resultado;
    resultado.reserve(cifras.size() + cifras.size() / 3);
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0) resultado += QLatin1Char('.');
        resultado += cifras[i];
    }
    return resultado;
}

}  // namespace

QString pesos(double enPesos) { return pesosDeCentavos(redondear(enPesos * 100.0)); }

QString pesosDeCentavos(qint64 centavos) {
    const quint64 m = magnitud(centavos);
    QString texto = centavos < 0 ? QStringLiteral("-$ ") : QStringLiteral("$ ");
    texto += conMiles(m / 100);
    if (m % 100 != 0) texto += QLatin1Char(',') + dosCifras(m % 100);
    return texto;
}

QString pesosPlano(qint64 centavos) {
    const quint64 m = magnitud(centavos);
    QString texto = centavos < 0 ? QStringLiteral("$-") : QStringLiteral("$");
    return texto + QString::number(m / 100) + QLatin1Char('.') + dosCifras(m % 100);
}

QString montoPlano(qint64 centavos) {
    const quint64 m = magnitud(centavos);
    return (centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100) + QLatin1Char('.') +
           dosCifras(m % 100);
}

QString numeroAr(double x) {
    if (!std::isfinite(x)) return QString::number(x);
    if (x == std::trunc(x)) {
        if (std::fabs(x) < 9.2e18) return QString::number(static_cast<qint64>(x));  // also -0.0 -> "0"
        return QString::number(x, 'f', 0);
    }
    return QString::number(x, 'f', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<qint64> parseMonto(QStringView texto) {
    const QStringView t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';

    constexpr qint64 maximoPesos = std::numeric_limits<qint64>::max() / 100 - 1;
    qint64 enteros = 0;
    int cifrasEnteras = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++cifrasEnteras) {
        enteros = enteros * 10 + (t[i].unicode() - u'0');
        if (enteros > maximoPesos) return std::nullopt;
    }
    // Cents from the first two decimals; the third decides the rounding (half away from zero).
    qint64 centavos = 0;
    int cifrasDecimales = 0;
    bool redondearArriba = false;
    if (i < t.size() && (t[i] == u',' || t[i] == u'.')) {
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++cifrasDecimales) {
            const int cifra = t[i].unicode() - u'0';
            if (cifrasDecimales < 2) centavos = centavos * 10 + cifra;
            else if (cifrasDecimales == 2) redondearArriba = cifra >= 5;
        }
        if (cifrasDecimales == 1) centavos *= 10;
    }
    if (i != t.size() || cifrasEnteras + cifrasDecimales == 0) return std::nullopt;
    const qint64 total = enteros * 100 + centavos + (redondearArriba ? 1 : 0);
    return negativo ? -total : total;
}

std::optional<qint64> parsePrecio(QStringView texto) {
    QString t = texto.trimmed().toString();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression soloMiles(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    } else if (soloMiles.match(t).hasMatch()) {
        t.remove(u'.');
    }
    const std::optional<qint64> centavos = parseMonto(t);
    if (!centavos || *centavos < 0 || t.startsWith(u'-')) return std::nullopt;
    return centavos;
}

qint64 descuentoPorcentaje(qint64 subtotal, double porcentaje) {
    return redondear(porcentaje * static_cast<double>(subtotal) / 100.0);
}

qint64 totalConDescuento(qint64 subtotal, double porcentaje) {
    if (subtotal <= 0) return 0;
    const qint64 descuento = descuentoPorcentaje(subtotal, porcentaje);
    if (descuento >= subtotal) return 0;
    if (descuento <= 0) return subtotal;
    return subtotal - descuento;
}
