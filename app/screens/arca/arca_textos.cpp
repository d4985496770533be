/*
 * Turns stored ARCA set-up data into the Spanish texts the form shows, and turns the start-date
 * field back into what saving sends. The functions hold no state; fechaDeIso does the date work
 * and inicioParaElCampo builds on it. What inicioParaElCampo returned when the field was filled
 * has to come back as `mostrado` on saving, because inicioParaEnviar tells an edited field from an
 * untouched one by comparing the two.
 */
#include "screens/arca/arca_textos.h"

#include "models/arca_configuracion_model.h"
#include "models/comprobante_arca_model.h"

#include <QRegularExpression>
#include <QStringList>

namespace arca_textos {

QString fechaDeIso(const QString& iso) {
    static const QRegularExpression patron(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"));
    // The pattern has no end anchor and the input is cut to ten characters, so a time part is
    // dropped: "2024-03-05T10:00" gives "05/03/2024".
    const QRegularExpressionMatch m = patron.match(iso.left(10));
    if (!m.hasMatch()) return {};
    return m.captured(3) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(1);
}

QString inicioParaElCampo(const std::optional<QString>& guardado) {
    if (!guardado) return {};
    const QString fecha = fechaDeIso(*guardado);
    return fecha.isEmpty() ? *guardado : fecha;
}

std::optional<QString> inicioParaEnviar(const QString& texto, const QString& mostrado,
                                        const std::optional<QString>& guardado) {
    // Untouched, the stored text goes back as it is: a shape the form cannot read is not erased.
    if (guardado && texto.trimmed() == mostrado.trimmed()) return guardado;
    // Reached for an edited field, and also whenever nothing was stored.
    return ArcaConfiguracionValores::fechaIso(texto);
}

QString mensajeDePrueba(const ArcaPruebaResultado& resultado) {
    if (!resultado.ok) return resultado.mensaje;
    QStringList items;
    for (const auto& [letra, numero] : resultado.ultimos)
        items << QStringLiteral("factura ") + letra + QLatin1Char(' ') + QString::number(numero);
    return resultado.mensaje + QStringLiteral(" Último número autorizado: ") + items.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

QString certificadoCargado(const std::optional<QDateTime>& vence) {
    QString texto = QStringLiteral("Certificado cargado");
    if (vence) {
        const QDate d = vence->date();
        // Day and month carry no leading zero: 5 March 2026 reads "5/3/2026", unlike fechaDeIso.
        texto += QStringLiteral(", vence el %1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
    }
    return texto + QLatin1Char('.');
}

QString detalleDelInterruptor(bool activo, const QString& ambiente) {
    if (!activo) return QStringLiteral("Activala cuando la prueba de conexión dé bien.");
    return QStringLiteral("Al cobrar aparece la opción de hacer factura") +
           (AmbienteArca::esPrueba(ambiente) ? QStringLiteral(" (de prueba)") : QString()) + QLatin1Char('.');
}

}  // namespace arca_textos
