#include "screens/comun/motivo_anulacion_dialog.h"

#include "core/widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoCampoDeMotivo = 360;
}

MotivoAnulacionDialog::MotivoAnulacionDialog(const QString& titulo, QWidget* parent) : DialogCard(parent) {
    setObjectName(QStringLiteral("MotivoAnulacionDialog"));
    setTitle(titulo);
    m_motivo = new AppTextField(QStringLiteral("Motivo"), this);
    m_motivo->setObjectName(QStringLiteral("motivo"));
    m_motivo->setMinimumWidth(kAnchoCampoDeMotivo);
    body()->addWidget(m_motivo);
    m_cancelar = addAction(QStringLiteral("Cancelar"));
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // Always enabled: an empty reason closes the dialog too, and the caller does nothing with it.
    m_anular = addAction(QStringLiteral("Anular"), [this] { cerrar(QVariant(m_motivo->text().trimmed())); });
    m_anular->setObjectName(QStringLiteral("anular"));
    m_anular->setProperty("variante", QStringLiteral("relleno"));
}

QCoro::Task<std::optional<QString>> MotivoAnulacionDialog::pedir(QWidget* desde, QString titulo) {
    DialogHost* host = DialogHost::of(desde);
    if (!host) co_return std::nullopt;
    auto* dialogo = new MotivoAnulacionDialog(titulo);
    // A page that goes away takes its open dialog with it.
    QObject::connect(desde, &QObject::destroyed, dialogo, [dialogo] { dialogo->cerrar(); });
    co_return co_await host->mostrarPara<QString>(dialogo);
}
