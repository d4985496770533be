/*
 * Reads a date-time from left to right with a cursor that never moves back: date, then time, then
 * zone. Reaching the end after the date or the time gives a local value; a zone gives a UTC one.
 * Digit counts are checked by the cursor, while QDate and QTime decide whether the numbers form a
 * real date and time.
 */
#include "core/json/fecha_iso.h"

#include <QDate>
#include <QTime>

namespace {

// A cursor over the text; every step either consumes what it expects or reports false.
class Lector {
public:
    explicit Lector(QStringView texto) : m_texto(texto) {}

    bool fin() const { return m_pos == m_texto.size(); }

    // The cursor moves only on a match, so callers can try several characters in turn with ||.
    bool caracter(char16_t c) {
        if (fin() || m_texto[m_pos] != QChar(c)) return false;
        ++m_pos;
        return true;
    }

    bool esDigito() const { return !fin() && m_texto[m_pos] >= u'0' && m_texto[m_pos] <= u'9'; }

    // On failure the cursor stays after the digits already read, so a caller must give up rather
    // than try another form.
    bool digitos(int cuantos, int& valor) {
        valor = 0;
        for (int i = 0; i < cuantos; ++i) {
            if (!esDigito()) return false;
            valor = valor * 10 + (m_texto[m_pos].unicode() - u'0');
            ++m_pos;
        }
        return true;
    }

    // Fraction of a second of any length, truncated to milliseconds; at least one digit.
    bool fraccion(int& milisegundos) {
        milisegundos = 0;
        int cifras = 0;
        while (esDigito()) {
            // Digits past the third are consumed but not added, which truncates and keeps the int
            // from overflowing: "123456" gives 123.
            if (cifras < 3) milisegundos = milisegundos * 10 + (m_texto[m_pos].unicode() - u'0');
            ++cifras;
            ++m_pos;
        }
        // Scales a short fraction up to thousandths: "5" is read as 5 and two rounds make it 500.
        for (int i = cifras; i < 3; ++i) milisegundos *= 10;
        return cifras > 0;
    }

private:
    QStringView m_texto;
    qsizetype m_pos = 0;
};

std::optional<QDateTime> local(const QDate& fecha, const QTime& hora) {
    QDateTime resultado(fecha, hora, Qt::LocalTime);
    if (!resultado.isValid()) return std::nullopt;
    return resultado;
}

}  // namespace

std::optional<QDateTime> parsearFechaIso(QStringView texto) {
    Lector l(texto);
    int anio = 0, mes = 0, dia = 0;
    if (!l.digitos(4, anio) || !l.caracter(u'-') || !l.digitos(2, mes) || !l.caracter(u'-') || !l.digitos(2, dia))
        return std::nullopt;
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid()) return std::nullopt;
    if (l.fin()) return local(fecha, QTime(0, 0));

    if (!l.caracter(u'T') && !l.caracter(u't') && !l.caracter(u' ')) return std::nullopt;
    int horas = 0, minutos = 0, segundos = 0, milisegundos = 0;
    if (!l.digitos(2, horas) || !l.caracter(u':') || !l.digitos(2, minutos)) return std::nullopt;
    // A fraction is looked for only after seconds, so "15:04.5" falls through to the zone step and
    // is refused there.
    if (l.caracter(u':')) {
        if (!l.digitos(2, segundos)) return std::nullopt;
        if ((l.caracter(u'.') || l.caracter(u',')) && !l.fraccion(milisegundos)) return std::nullopt;
    }
    const QTime hora(horas, minutos, segundos, milisegundos);
    if (!hora.isValid()) return std::nullopt;
    if (l.fin()) return local(fecha, hora);

    int desplazamiento = 0;  // seconds east of UTC
    if (l.caracter(u'Z') || l.caracter(u'z')) {
        // UTC itself
    } else {
        int signo = 0;
        if (l.caracter(u'+'))
            signo = 1;
        else if (l.caracter(u'-'))
            signo = -1;
        else
            return std::nullopt;
        int zonaHoras = 0, zonaMinutos = 0;
        if (!l.digitos(2, zonaHoras)) return std::nullopt;
        if (l.caracter(u':')) {
            // After a colon the minutes are required; without one, the text either ends ("-03") or
            // goes on with two digits ("-0300").
            if (!l.digitos(2, zonaMinutos)) return std::nullopt;
        } else if (!l.fin() && !l.digitos(2, zonaMinutos)) {
            return std::nullopt;
        }
        if (zonaHoras > 23 || zonaMinutos > 59) return std::nullopt;
        desplazamiento = signo * (zonaHoras * 3600 + zonaMinutos * 60);
    }
    if (!l.fin()) return std::nullopt;
    // The offset counts east of UTC, so it is subtracted: 12:04:05-03:00 has -10800, and adding
    // 10800 seconds gives 15:04:05 UTC.
    return QDateTime(fecha, hora, Qt::UTC).addSecs(-desplazamiento);
}

QString fechaIsoUtc(const QDateTime& momento) {
    if (!momento.isValid()) return {};
    // The quoted Z is plain text in the pattern, so the value has to be in UTC before it is
    // formatted.
    return momento.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'");
}
