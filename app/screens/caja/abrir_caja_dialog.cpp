#include "screens/caja/abrir_caja_dialog.h"

#include "core/navigation/guardia_de_tareas.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "screens/comun/leer_monto.h"

#include <QPushButton>
#include <QVBoxLayout>

AbrirCajaDialog::AbrirCajaDialog(CajaRepository caja, QWidget* parent)
    : FormularioDialog(parent), m_caja(std::move(caja)), m_guardia(new GuardiaDeTareas(this)) {
    setObjectName(QStringLiteral("AbrirCajaDialog"));
    setTitle(QStringLiteral("Abrir caja"));

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    AppTextField::Options o;
    o.label = QStringLiteral("Nombre de este mostrador (opcional)");
    o.hint = QStringLiteral("Ej: Mostrador 1");
    o.keyboardType = AppTextField::KeyboardType::text;
    o.keyboardAction = AppTextField::KeyboardAction::next;  // on to the amount when it cannot be read yet
    m_nombre = new AppTextField(std::move(o), contenido);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    col->addWidget(m_nombre);
    col->addSpacing(Espacio::l);
    m_monto = campoDeMonto(QStringLiteral("Monto inicial"), "monto", contenido);
    col->addWidget(m_monto);
    m_abrir = acciones(QStringLiteral("Abrir"), "abrir", [this] { confirmar(); });
    // Enter in either field is "Abrir": it opens when the amount can be read.
    for (AppTextField* f : {m_nombre, m_monto}) f->setOnSubmitted([this](const QString&) { confirmar(); });

    // A stored name replaces whatever was typed meanwhile; a failed read leaves the field as it is.
    m_guardia->alTerminar(
        m_caja.nombreDelMostrador(),
        [this](const std::optional<QString>& nombre) {
            if (nombre) m_nombre->setText(*nombre);
        },
        [] {});
}

QCoro::Task<std::optional<AperturaDeCaja>> AbrirCajaDialog::mostrar(QWidget* desde, CajaRepository caja) {
    auto* dialogo = new AbrirCajaDialog(std::move(caja));
    co_return co_await DialogHost::mostrarConFoco<AperturaDeCaja>(desde, dialogo, dialogo->campoMonto());
}

void AbrirCajaDialog::confirmar() {
    if (m_guardando) return;
    const std::optional<qint64> monto = leerMonto(m_monto->text(), CotaDeMonto::ceroOMas);
    if (!monto) return;
    const QString nombre = m_nombre->text().trimmed();
    m_guardando = true;
    // Stored also when empty, so that the next opening starts empty. A failed write keeps the dialog open.
    m_guardia->alTerminar(
        m_caja.guardarNombreDelMostrador(nombre),
        [this, apertura = AperturaDeCaja{*monto, nombre.isEmpty() ? std::nullopt : std::optional<QString>(nombre)}] {
            cerrar(QVariant::fromValue(apertura));
        },
        [this] { m_guardando = false; });
}
