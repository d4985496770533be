/*
 * Asks for a direction, a quantity and a reason, and closes with one signed quantity and its note.
 * The direction lives only in the pair of exclusive buttons, while the quantity field accepts just
 * positive numbers; confirmar joins the two into the sign. Nothing is written to the stock here:
 * the caller gets the record through mostrar and sends it.
 */
#include "screens/articulos/ajustar_stock_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAltoSegmento = 40;

QPushButton* segmentoDeAjuste(const QString& texto, const char* nombre, const char* extremo, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setProperty("extremo", QString::fromLatin1(extremo));
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(kAltoSegmento);
    AppTheme::aplicarRol(b, AppTheme::Rol::segmento);
    return b;
}

}  // namespace

AjustarStockDialog::AjustarStockDialog(QWidget* parent) : FormularioDialog(parent) {
    setObjectName(QStringLiteral("AjustarStockDialog"));
    setTitle(QStringLiteral("Ajustar stock"));

    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    auto* segmentos = new QHBoxLayout;
    segmentos->setSpacing(0);
    m_entrada = segmentoDeAjuste(QStringLiteral("Entrada"), "entrada", "inicio", contenido);
    m_salida = segmentoDeAjuste(QStringLiteral("Salida"), "salida", "fin", contenido);
    // In an exclusive group, checking one button unchecks the other, and a click cannot uncheck
    // the checked one. With "Entrada" checked from the start there is always exactly one choice,
    // which is why esEntrada looks at a single button.
    auto* grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(m_entrada);
    grupo->addButton(m_salida);
    m_entrada->setChecked(true);
    segmentos->addWidget(m_entrada);
    segmentos->addWidget(m_salida);
    col->addLayout(segmentos);
    col->addSpacing(Espacio::l);

    m_cantidad = campo(QStringLiteral("Cantidad"), "cantidad", contenido, AppTextField::KeyboardType::number);
    col->addWidget(m_cantidad);
    col->addSpacing(Espacio::l);
    m_motivo = campo(QStringLiteral("Motivo (obligatorio)"), "motivo", contenido);
    col->addWidget(m_motivo);
    m_confirmar = acciones(QStringLiteral("Confirmar"), "confirmar", [this] { confirmar(); });
}

QCoro::Task<std::optional<AjusteDeStock>> AjustarStockDialog::mostrar(QWidget* desde) {
    auto* dialogo = new AjustarStockDialog();
    co_return co_await DialogHost::mostrarConFoco<AjusteDeStock>(desde, dialogo, dialogo->campoCantidad());
}

std::optional<qint64> AjustarStockDialog::leerCantidad(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // "12" gives 12; "0", "-3", "1.5", an empty text and a number beyond 64 bits all give none.
    if (!ok || n <= 0) return std::nullopt;
    return n;
}

bool AjustarStockDialog::esEntrada() const { return m_entrada->isChecked(); }

void AjustarStockDialog::confirmar() {
    const std::optional<qint64> cantidad = leerCantidad(m_cantidad->text());
    const QString nota = m_motivo->text().trimmed();
    // Both conditions are tested before closing, so a record never leaves with a missing reason or
    // quantity.
    if (!cantidad || nota.isEmpty()) return;
    // The sign comes from the buttons alone: 5 with "Salida" checked sends -5.
    cerrar(QVariant::fromValue(AjusteDeStock{esEntrada() ? *cantidad : -*cantidad, nota}));
}
