/*
 * Builds the Spanish texts for a pet's age, species and breed. The age is counted in calendar
 * months first and falls back to days under one month.
 */
#include "models/mascota_textos.h"

#include <array>
#include <utility>

QString edadDe(const QDateTime& nacimiento, const std::optional<QDateTime>& referencia, const Clock& reloj) {
    const QDateTime hasta = referencia ? *referencia : reloj.nowLocal();
    const QDate desde = nacimiento.date();
    const QDate dia = hasta.date();
    // A month counts only once its day is reached. From 2023-01-15 to 2024-04-10 the fields give
    // 15 months, and day 10 is before 15, so 14 remain: "1 año y 2 meses".
    int meses = (dia.year() - desde.year()) * 12 + (dia.month() - desde.month());
    if (dia.day() < desde.day()) --meses;

    // From 24 months on the spare months are dropped: 35 months still reads "2 años".
    if (meses >= 24) return QStringLiteral("%1 años").arg(meses / 12);
    if (meses >= 12) {
        const int resto = meses % 12;
        if (resto == 0) return QStringLiteral("1 año");
        return QStringLiteral("1 año y %1 %2")
            .arg(resto)
            .arg(resto == 1 ? QStringLiteral("mes") : QStringLiteral("meses"));
    }
    if (meses >= 1)
        return QStringLiteral("%1 %2").arg(meses).arg(meses == 1 ? QStringLiteral("mes") : QStringLiteral("meses"));
    // Whole days between the two instants, toward zero.
    const qint64 dias = nacimiento.msecsTo(hasta) / (24LL * 60 * 60 * 1000);
    return QStringLiteral("%1 %2").arg(dias).arg(dias == 1 ? QStringLiteral("día") : QStringLiteral("días"));
}

// The match is exact and case-sensitive, so an unknown code such as "iguana" comes back unchanged.
QString etiquetaEspecie(const QString& especie) {
    static const std::array<std::pair<QStringView, QStringView>, 7> etiquetas{{
        {u"perro", u"Perro"},
        {u"gato", u"Gato"},
        {u"ave", u"Ave"},
        {u"conejo", u"Conejo"},
        {u"roedor", u"Roedor"},
        {u"reptil", u"Reptil"},
        {u"otro", u"Otro"},
    }};
    for (const auto& [codigo, etiqueta] : etiquetas)
        if (especie == codigo) return etiqueta.toString();
    return especie;
}

// An empty breed counts as none, which avoids a dangling separator. "perro" with "Caniche" gives
// "Perro · Caniche".
QString descripcionDeMascota(const QString& especie, const std::optional<QString>& raza) {
    QString texto = etiquetaEspecie(especie);
    if (raza && !raza->isEmpty()) texto += QStringLiteral(" · ") + *raza;
    return texto;
}
