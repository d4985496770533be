/*
 * Collects a bulk price change and closes with it as one PreciosMasivos record; applying it is
 * left to the caller. The two drop-downs carry the values to send as item data, and confirmar
 * reads those together with the typed texts. Both "Aplicar" and Enter in the value field lead to
 * confirmar, which is the single place where input is checked and converted. mostrar wraps the
 * whole exchange in a coroutine that yields the record.
 */
#include "screens/articulos/actualizar_precios_masivo_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "screens/comun/formulario_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAnchoDelDialogo = 360;
// The column scrolls only in a window too low for it.
constexpr int kAltoMaximoDeLaColumna = 420;

// Blank text becomes none, so a field with only spaces counts as no filter; " Pinturas " becomes
// "Pinturas".
std::optional<QString> noEnBlanco(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A whole number with an optional leading sign, nothing else around it but blanks.
std::optional<qint64> enteroConSigno(const QString& texto) {
    // The shape is tested before converting, so "10%", "1.5" and a lone "-" are refused here,
    // while "+10" and "-10" pass.
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch()) return std::nullopt;
    // The pattern sets no limit on the number of digits; a number too large for 64 bits fails the
    // conversion and gives none.
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

ActualizarPreciosMasivoDialog::ActualizarPreciosMasivoDialog(QWidget* parent) : FormularioDialog(parent) {
    setObjectName(QStringLiteral("ActualizarPreciosMasivoDialog"));
    setTitle(QStringLiteral("Actualizar precios masivo"));

    auto* area = areaDesplazable(nullptr, Desplazamiento::ambos, this);
    auto* contenido = new QWidget(area);
    auto* col = columnaSinMargenes(contenido, Espacio::m);

    auto* nota = etiquetaDeTema(QStringLiteral("Sin marca ni rubro se aplica a todo el catálogo."),
                                AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, contenido, "nota");
    nota->setWordWrap(true);
    col->addWidget(nota);
    m_marca = campo(QStringLiteral("Marca (opcional)"), "marca", contenido);
    col->addWidget(m_marca);
    m_rubro = campo(QStringLiteral("Rubro (opcional)"), "rubro", contenido);
    col->addWidget(m_rubro);
    m_campo = new CampoDesplegable(QStringLiteral("Campo"), contenido);
    m_campo->setObjectName(QStringLiteral("campo"));
    // The second argument is what confirmar puts in the record. The label can be reworded freely,
    // but changing the data changes what callers receive.
    m_campo->addItem(QStringLiteral("Precio de venta"), QStringLiteral("precio_venta"));
    m_campo->addItem(QStringLiteral("Precio de costo"), QStringLiteral("precio_costo"));
    col->addWidget(m_campo);
    m_tipo = new CampoDesplegable(QStringLiteral("Tipo"), contenido);
    m_tipo->setObjectName(QStringLiteral("tipo"));
    m_tipo->addItem(QStringLiteral("Porcentaje (%)"), QStringLiteral("porcentaje"));
    m_tipo->addItem(QStringLiteral("Monto fijo ($)"), QStringLiteral("monto"));
    col->addWidget(m_tipo);
    m_valor = campo(QStringLiteral("Valor"), "valor", contenido, AppTextField::KeyboardType::number,
                    QStringLiteral("Ej: 10 para +10%, -10 para -10%"));
    m_valor->setOnSubmitted([this](const QString&) { confirmar(); });
    col->addWidget(m_valor);
    col->addStretch(1);
    area->setWidget(contenido);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumWidth(kAnchoDelDialogo);
    // Measured after the fields are in the column, since the hint depends on them. A hint of 380
    // keeps 380; one of 510 is held at 420 and the rest scrolls.
    area->setMinimumHeight(std::min(contenido->sizeHint().height(), kAltoMaximoDeLaColumna));
    body()->addWidget(area);

    addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("cancelar"));
    auto* aplicar = addAction(QStringLiteral("Aplicar"), [this] { confirmar(); });
    aplicar->setObjectName(QStringLiteral("aplicar"));
    aplicar->setProperty("variante", QStringLiteral("relleno"));
}

QCoro::Task<std::optional<PreciosMasivos>> ActualizarPreciosMasivoDialog::mostrar(QWidget* desde) {
    // Created without a parent and handed straight to the dialog host. Focus goes to the inner
    // line edit of the value field, the widget that takes the typing.
    auto* dialogo = new ActualizarPreciosMasivoDialog();
    co_return co_await DialogHost::mostrarConFoco<PreciosMasivos>(desde, dialogo, dialogo->campoValor()->lineEdit());
}

void ActualizarPreciosMasivoDialog::confirmar() {
    // "10" sends 10 for "porcentaje" and 1000 for "monto"; "-10" sends -10 and -1000. Zero is
    // refused because it would change no price.
    const std::optional<qint64> valor = enteroConSigno(m_valor->text());
    // The bound of every typed amount: 999.999.999 whole pesos either way, a percent no larger.
    if (!valor || *valor == 0 || *valor > kMontoMaximo / 100 || *valor < -(kMontoMaximo / 100)) return;
    // This is the item data, so the comparison with "monto" below must match the value given to
    // addItem. The bound just checked is kMontoMaximo / 100, so multiplying by 100 cannot pass
    // kMontoMaximo.
    const QString tipo = m_tipo->currentData().toString();
    // A fixed amount is typed in whole pesos and travels in cents.
    const qint64 enviado = tipo == QLatin1String("monto") ? *valor * 100 : *valor;
    // The type wrapped here has to be the one mostrar names in mostrarConFoco; change them
    // together.
    cerrar(QVariant::fromValue(PreciosMasivos{m_campo->currentData().toString(), noEnBlanco(m_marca->text()),
                                              noEnBlanco(m_rubro->text()), tipo, enviado}));
}
