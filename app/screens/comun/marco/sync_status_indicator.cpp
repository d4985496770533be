/*
 * Shows the synchronisation state as a coloured dot with the number of pending operations beside
 * it, and the full wording in the tooltip and the accessible name. Two independent subscriptions
 * feed it, one for the state and one for the count; each stores its value and calls mostrar, which
 * rebuilds the wording from both and repaints. sizeHint and paintEvent share the same measures and
 * font, so the space requested fits what is drawn.
 */
#include "screens/comun/marco/sync_status_indicator.h"

#include "controllers/sync_controller.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "providers/sync_providers.h"

#include <QFontMetrics>
#include <QPainter>

using C = AppTheme::Color;

namespace {

constexpr int kPunto = 10;
constexpr int kSeparacionPunto = 6;

constexpr int kPixelesCuenta = 11;  // the count beside the dot, smaller than the scale

QFont fuenteDeCuenta() { return AppFonts::font(kPixelesCuenta, 700); }

}  // namespace

SyncStatusIndicator::SyncStatusIndicator(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ref.watch(syncControllerProvider, [this](const SyncState& s) {
        m_estado = s;
        mostrar();
    });
    m_ref.watch(operacionesPendientesCountProvider, [this](const AsyncValue<qint64>& v) {
        // 0 while the count loads or after it failed.
        m_pendientes = v.when([](qint64 n) { return n; }, [] { return qint64(0); }, [] { return qint64(0); });
        // The number's width is part of sizeHint, so a step from 9 to 10 needs more room. The
        // state only changes colour and wording, which is why its subscription does not ask for
        // this.
        updateGeometry();
        mostrar();
    });
}

QColor SyncStatusIndicator::colorDe(SyncEstado estado) {
    // The top bar is dark on every page: these colours are the same in both themes.
    switch (estado) {
    case SyncEstado::desconocido:
        return AppTheme::color(nullptr, C::tenueSobreOscuro);
    case SyncEstado::sincronizando:
        return AppTheme::color(nullptr, C::advertencia);
    case SyncEstado::sincronizado:
        return AppTheme::color(nullptr, C::exito);
    // Both share one colour; the tooltip tells them apart.
    case SyncEstado::sinConexion:
    case SyncEstado::error:
        return AppTheme::color(nullptr, C::error);
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new state is left out of the switch.
    return AppTheme::color(nullptr, C::tenueSobreOscuro);
}

// A synchronised state with 1 pending gives "Sincronizado" and, on a second line, "1 operación sin
// sincronizar"; with 0 the first line stands alone.
QString SyncStatusIndicator::textoDe(const SyncState& estado, qint64 pendientes) {
    QString texto;
    switch (estado.estado) {
    case SyncEstado::desconocido:
        texto = QStringLiteral("Iniciando...");
        break;
    case SyncEstado::sincronizando:
        texto = QStringLiteral("Sincronizando...");
        break;
    case SyncEstado::sincronizado:
        texto = QStringLiteral("Sincronizado");
        break;
    case SyncEstado::sinConexion:
        texto = QStringLiteral("Sin conexión");
        break;
    case SyncEstado::error:
        // Without an error message the text ends after the colon.
        texto = QStringLiteral("Error al sincronizar: ") + estado.error.value_or(QString());
        break;
    }
    if (pendientes == 0) return texto;
    // The plural loses the accent: "operación", "operaciones".
    return texto + QLatin1Char('\n') + QString::number(pendientes) +
           (pendientes == 1 ? QStringLiteral(" operación") : QStringLiteral(" operaciones")) +
           QStringLiteral(" sin sincronizar");
}

void SyncStatusIndicator::mostrar() {
    setToolTip(texto());
    setAccessibleName(texto());
    update();
}

QString SyncStatusIndicator::textoDeCuenta() const {
    return m_pendientes > 0 ? QString::number(m_pendientes) : QString();
}

QSize SyncStatusIndicator::sizeHint() const {
    const QFontMetrics fm(fuenteDeCuenta());
    const QString cuenta = textoDeCuenta();
    // With nothing pending the width is the dot's 10; a number 14 wide makes it 10 + 6 + 14 = 30.
    const int ancho = kPunto + (cuenta.isEmpty() ? 0 : kSeparacionPunto + fm.horizontalAdvance(cuenta));
    // The font's height counts even without a number, so the indicator does not change height when
    // one appears.
    return {ancho, qMax(kPunto, fm.height())};
}

void SyncStatusIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(0, (height() - kPunto) / 2.0, kPunto, kPunto));
    const QString cuenta = textoDeCuenta();
    if (cuenta.isEmpty()) return;
    p.setFont(fuenteDeCuenta());
    p.setPen(AppTheme::color(this, C::tenueSobreOscuro));
    p.drawText(QRect(kPunto + kSeparacionPunto, 0, width() - kPunto - kSeparacionPunto, height()),
               Qt::AlignLeft | Qt::AlignVCenter, cuenta);
}
