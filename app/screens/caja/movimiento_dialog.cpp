/*
 * Collects a cash movement in a form of two exclusive buttons, an amount and a reason, and hands
 * it back as one value. mostrar builds the dialog and awaits its closing; confirmar reads the
 * fields and closes with the result only when both are acceptable. The cents and the trimmed
 * reason travel unchanged, so the caller gets values already checked here.
 */
#include "screens/caja/movimiento_dialog.h"

#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "models/caja_movimiento_model.h"
#include "screens/comun/leer_monto.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* segmento(const QString& texto, const char* nombre, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setProperty("variante", QStringLiteral("chip"));
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(40);
    return b;
}

}  // namespace

MovimientoDialog::MovimientoDialog(QWidget* parent) : FormularioDialog(parent) {
    setObjectName(QStringLiteral("MovimientoDialog"));
    setTitle(QStringLiteral("Registrar movimiento"));

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    auto* segmentos = new QHBoxLayout;
    segmentos->setSpacing(Espacio::s);
    m_ingreso = segmento(QStringLiteral("Ingreso"), "ingreso", contenido);
    m_retiro = segmento(QStringLiteral("Retiro"), "retiro", contenido);
    // The exclusive group ties the two checkable buttons together: checking one unchecks the
    // other, and a click on the checked one leaves it checked. With "Ingreso" checked from the
    // start, one of them is always chosen, so esIngreso needs to look at only one button.
    auto* grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(m_ingreso);
    grupo->addButton(m_retiro);
    m_ingreso->setChecked(true);
    segmentos->addWidget(m_ingreso);
    segmentos->addWidget(m_retiro);
    col->addLayout(segmentos);
    col->addSpacing(Espacio::l);
    m_monto = campoDeMonto(QStringLiteral("Monto"), "monto", contenido);
    col->addWidget(m_monto);
    col->addSpacing(Espacio::l);
    m_motivo = campo(QStringLiteral("Motivo (obligatorio)"), "motivo", contenido);
    col->addWidget(m_motivo);
    m_confirmar = acciones(QStringLiteral("Confirmar"), "confirmar", [this] { confirmar(); });
}

QCoro::Task<std::optional<MovimientoDeCaja>> MovimientoDialog::mostrar(QWidget* desde) {
    co_return co_await DialogHost::mostrarConFoco<MovimientoDeCaja>(desde, new MovimientoDialog(), nullptr);
}

bool MovimientoDialog::esIngreso() const { return m_ingreso->isChecked(); }

void MovimientoDialog::confirmar() {
    const std::optional<qint64> monto = leerMonto(m_monto->text(), CotaDeMonto::mayorACero);
    const QString nota = m_motivo->text().trimmed();
    // A reason of spaces alone is empty after the trim, so it counts as missing.
    if (!monto || nota.isEmpty()) return;
    // The amount stays positive for a withdrawal too: 5000 cents taken out is 5000 with
    // kTipoRetiro.
    cerrar(QVariant::fromValue(MovimientoDeCaja{
        *monto, nota, esIngreso() ? CajaMovimientoModel::kTipoIngreso : CajaMovimientoModel::kTipoRetiro}));
}
