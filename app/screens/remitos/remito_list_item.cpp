/*
 * Fills one row of the list from a delivery note and maps the note's state code to a label and
 * colours. The three mappings are static and use nothing of the row, so the detail page takes its
 * label and chip from here too. A new state needs a look at all three.
 */
#include "screens/remitos/remito_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>

RemitoListItem::RemitoListItem(const RemitoModel& remito, std::function<void()> alTocar, QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("RemitoListItem"));
    setProperty("remitoId", remito.id);
    setTitulo(QStringLiteral("Remito #") + QString::number(remito.numero));
    // Both checks matter: the date can be absent, or present but invalid, and an invalid one would
    // print as empty text instead of "-".
    agregarLinea(remito.createdAt && remito.createdAt->isValid()
                     ? remito.createdAt->toString(QStringLiteral("dd/MM/yyyy"))
                     : QStringLiteral("-"));
    setFinal(pesosPlano(remito.total));
    m_estado = etiquetaDeTema(etiquetaDeEstado(remito.estado), AppFonts::estilo(Texto::pequeno),
                              colorEstado(remito.estado), nullptr, "estado");
    agregarBajoElFinal(m_estado);
    setAccion(std::move(alTocar));
}

QString RemitoListItem::etiquetaDeEstado(const QString& estado) {
    if (estado == QLatin1String(RemitoModel::kEstadoVigente)) return QStringLiteral("Vigente");
    if (estado == QLatin1String(RemitoModel::kEstadoConvertido)) return QStringLiteral("Convertido");
    if (estado == QLatin1String(RemitoModel::kEstadoAnulado)) return QStringLiteral("Anulado");
    return estado;
}

AppTheme::Rol RemitoListItem::colorEstado(const QString& estado) {
    if (estado == QLatin1String(RemitoModel::kEstadoConvertido)) return AppTheme::Rol::textoDeExito;
    if (estado == QLatin1String(RemitoModel::kEstadoAnulado)) return AppTheme::Rol::textoDeError;
    // Covers a note in force and also any unknown code, which therefore looks in force here but
    // gets the chip of a voided note from chipDeEstado().
    return AppTheme::Rol::textoDeRemitos;
}

AppTheme::Rol RemitoListItem::chipDeEstado(const QString& estado) {
    if (estado == QLatin1String(RemitoModel::kEstadoVigente)) return AppTheme::Rol::chipDeRemitos;
    if (estado == QLatin1String(RemitoModel::kEstadoConvertido)) return AppTheme::Rol::chipDeExito;
    return AppTheme::Rol::chipAnulada;
}
