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

namespace {

struct PartesDeMonto {
    QString enteros;    // the whole pesos' digits, thousands points gone
    QString decimales;  // the digits after the decimal mark
};

// The digits of a text written one of parsePrecio's ways, or none.
std::optional<PartesDeMonto> partesDeMonto(const QString& t) {
    static const QRegularExpression conComa(QStringLiteral("^\\+?([0-9]*|[1-9][0-9]{0,2}(?:\\.[0-9]{3})+),([0-9]*)$"));
    static const QRegularExpression conMilesSolos(QStringLiteral("^\\+?([1-9][0-9]{0,2}(?:\\.[0-9]{3})+)$"));
    static const QRegularExpression conPuntoDecimal(QStringLiteral("^\\+?([0-9]*)\\.([0-9]{0,2})$"));
    static const QRegularExpression soloCifras(QStringLiteral("^\\+?([0-9]+)$"));
    for (const QRegularExpression* forma : {&conComa, &conMilesSolos, &conPuntoDecimal, &soloCifras}) {
        const QRegularExpressionMatch m = forma->match(t);
        if (!m.hasMatch()) continue;
        PartesDeMonto p{m.captured(1).remove(u'.'), forma->captureCount() > 1 ? m.captured(2) : QString()};
        if (p.enteros.isEmpty() && p.decimales.isEmpty()) return std::nullopt;
        return p;
    }
    return std::nullopt;
}

// The value of a run of digits when it has at most `maximoDeCifras` once its leading zeros go.
std::optional<qint64> valorDeCifras(QStringView digitos, int maximoDeCifras) {
    while (digitos.size() > 1 && digitos.front() == u'0') digitos = digitos.mid(1);
    if (digitos.size() > maximoDeCifras) return std::nullopt;
    qint64 n = 0;
    for (QChar c : digitos) n = n * 10 + (c.unicode() - u'0');
    return n;
}

}  // namespace

std::optional<qint64> parsePrecio(QStringView texto) {
    const QString t = texto.trimmed().toString();
    const std::optional<PartesDeMonto> partes = partesDeMonto(t);
    if (!partes) return std::nullopt;
    // 999.999.999 whole pesos at most: nine digits.
    const std::optional<qint64> pesos = valorDeCifras(partes->enteros, 9);
    if (!pesos) return std::nullopt;
    // Cents from the first two decimals; the third decides the rounding (half away from zero).
    const QString d = partes->decimales;
    qint64 centavos = 0;
    for (qsizetype i = 0; i < 2; ++i) centavos = centavos * 10 + (i < d.size() ? d[i].unicode() - u'0' : 0);
    if (d.size() > 2 && d[2] >= u'5') ++centavos;
    const qint64 total = *pesos * 100 + centavos;
    if (total > kMontoMaximo) return std::nullopt;
    return total;
}

bool esComienzoDePrecio(QStringView inicio) {
    for (QChar c : inicio)
        if (c.isSpace()) return false;
    // Any beginning of a text the reader takes becomes one with at most three more digits (a thousands group to
    // close, decimals after a mark); zeros keep the amount the smallest it can become, so the bound holds too.
    const QString base = inicio.toString();
    for (const char* ceros : {"", "0", "00", "000"})
        if (parsePrecio(base + QLatin1String(ceros))) return true;
    return false;
}

std::optional<qint64> parseCantidad(QStringView texto) {
    static const QRegularExpression forma(QStringLiteral("^\\+?([0-9]+)$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<qint64> n = valorDeCifras(m.capturedView(1), 5);
    if (!n || *n < 1 || *n > kCantidadMaxima) return std::nullopt;
    return n;
}

qint64 importeDeLinea(qint64 precio, qint64 cantidad) {
    qint64 r = 0;
    if (__builtin_mul_overflow(precio, cantidad, &r))
        return (precio < 0) != (cantidad < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return r;
}

void TotalDeMontos::sumar(qint64 centavos) {
    if (__builtin_add_overflow(m_valor, centavos, &m_valor)) {
        m_desbordado = true;
        m_valor = centavos < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
}

void TotalDeMontos::sumarLinea(qint64 precio, qint64 cantidad) {
    qint64 importe = 0;
    if (__builtin_mul_overflow(precio, cantidad, &importe)) {
        m_desbordado = true;
        importe = importeDeLinea(precio, cantidad);
    }
    sumar(importe);
}

bool TotalDeMontos::superaElMaximo() const { return m_desbordado || m_valor > kMontoMaximo || m_valor < -kMontoMaximo; }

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
