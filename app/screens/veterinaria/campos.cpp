/*
 * Converts typed text and dates into optional values and JSON, and implements two controls: a
 * read-only date field and a labelled value that hides itself when blank. In the date field a
 * click or a submit leads to elegir(), whose accepted date goes to the owner's alCambiar; the text
 * on screen changes only when the owner answers with setValor(), which stores the date and renders
 * it.
 */
#include "screens/veterinaria/campos.h"

#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/selector_de_fecha.h"
#include "providers/base/plataforma_providers.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QToolButton>

#include <cmath>

// ---- Value helpers --------------------------------------------------------------------------------------------

std::optional<QString> fechaApi(const std::optional<QDate>& fecha) {
    if (!fecha || !fecha->isValid()) return std::nullopt;
    // Month and day are padded to two digits, so 1 March 2025 gives "2025-03-01" and not
    // "2025-3-1".
    return QStringLiteral("%1-%2-%3")
        .arg(fecha->year())
        .arg(fecha->month(), 2, 10, QLatin1Char('0'))
        .arg(fecha->day(), 2, 10, QLatin1Char('0'));
}

std::optional<double> numeroONull(const QString& texto) {
    // The pattern sees the text after commas have become points, so "1.234,5" arrives as "1.234.5"
    // and fails on its second point. It also keeps out words such as "inf", which a number parser
    // may accept; ".5" passes.
    static const QRegularExpression kNumero(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!kNumero.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double n = t.toDouble(&ok);  // QString reads the C locale, whatever the machine's
    // A text can fit the pattern and still not fit a double: "1e999" is rejected here.
    if (!ok || !std::isfinite(n)) return std::nullopt;
    return n;
}

std::optional<qint64> enteroONull(const QString& texto) {
    static const QRegularExpression kEntero(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString t = texto.trimmed();
    if (!kEntero.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    // The pattern does not limit the length, so overflow is caught by `ok`: 9223372036854775807 is
    // read, and one more gives none.
    const qint64 n = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

// Keeps only the digits, strips the prefixes used for dialling and puts back the international
// one. "011 15-1234-5678" becomes "0111512345678", loses the "0", then the "15" found at position
// 2, and the ten digits left, "1112345678", get "549" in front.
QString telefonoParaWhatsapp(const QString& telefono) {
    QString d;
    for (QChar c : telefono)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    // Already in the final form, as in "+54 9 11 1234-5678"; going on would strip the 54 and leave
    // the 9 in the way of the length checks.
    if (d.startsWith(QStringLiteral("549")) && d.size() == 13) return d;
    if (d.startsWith(QStringLiteral("54")))
        d.remove(0, 2);
    else if (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    // Ten digits of area code and number plus the "15" make twelve. Only that length is searched,
    // so a "15" that belongs to a ten-digit number is left alone.
    if (d.size() == 12) {
        // The mobile "15" after an area code of two, three or four digits.
        for (int pos : {2, 3, 4}) {
            // The shortest area code is tried first and the first match wins. For "223154567890"
            // position 2 holds "31", position 3 holds "15", and the result is "2234567890".
            if (d.mid(pos, 2) == QStringLiteral("15")) {
                d.remove(pos, 2);
                break;
            }
        }
    }
    // Ten digits are taken as a mobile and get the 9. Any other length gets only the country code
    // and no error is reported: a text without digits returns "54".
    return (d.size() == 10 ? QStringLiteral("549") : QStringLiteral("54")) + d;
}

// Only an absent optional becomes null; a present but empty string is still written as a string.
Json jsonONulo(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }
Json jsonONulo(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
Json jsonONulo(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

// ---- CampoFecha -----------------------------------------------------------------------------------------------

namespace {
constexpr int kIconoDeFecha = 22;
const QDate kPrimeraFechaPorDefecto(1990, 1, 1);
constexpr int kAniosHaciaAdelante = 5;
}  // namespace

CampoFecha::CampoFecha(Opciones opciones, QWidget* parent) : WidgetConTareas(parent), m_opciones(std::move(opciones)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    col->setSpacing(0);

    // The calendar symbol and the clear button take turns in one place.
    m_final = new QWidget;
    // A stacked layout shows one of its widgets at a time; render() casts this layout back to
    // QStackedLayout, so its type must not change without changing that cast.
    auto* fila = new QStackedLayout(m_final);
    fila->setContentsMargins(0, 0, 0, 0);
    m_icono = new QLabel(m_final);
    m_icono->setObjectName(QStringLiteral("calendario"));
    m_icono->setAlignment(Qt::AlignCenter);
    m_icono->setPixmap(pixmapMaterial(QStringLiteral("calendar_today"),
                                      AppTheme::color(this, AppTheme::Color::textoSecundario), kIconoDeFecha,
                                      devicePixelRatioF()));
    fila->addWidget(m_icono);
    m_quitar = new QToolButton(m_final);
    m_quitar->setObjectName(QStringLiteral("quitarFecha"));
    m_quitar->setToolTip(QStringLiteral("Quitar fecha"));
    m_quitar->setAccessibleName(QStringLiteral("Quitar fecha"));
    m_quitar->setAutoRaise(true);
    m_quitar->setCursor(Qt::PointingHandCursor);
    m_quitar->setIcon(iconoMaterial(QStringLiteral("close"), AppTheme::color(this, AppTheme::Color::textoSecundario)));
    m_quitar->setIconSize(QSize(kIconoDeFecha, kIconoDeFecha));
    connect(m_quitar, &QToolButton::clicked, this, &CampoFecha::quitar);
    fila->addWidget(m_quitar);

    AppTextField::Options o;
    o.label = m_opciones.etiqueta;
    o.trailing = m_final;
    o.keyboardAction = AppTextField::KeyboardAction::next;
    o.onSubmitted = [this](const QString&) { elegir(); };
    m_campo = new AppTextField(std::move(o), this);
    m_campo->setObjectName(QStringLiteral("fecha"));
    // The text comes only from render(), so it cannot differ from the stored date through typing.
    m_campo->lineEdit()->setReadOnly(true);
    m_campo->setCursor(Qt::PointingHandCursor);
    m_campo->lineEdit()->setCursor(Qt::PointingHandCursor);
    // A press is delivered to the widget under the pointer, so both the field and its inner line
    // edit are watched. The clear button is not, which lets it receive its own clicks.
    m_campo->installEventFilter(this);
    m_campo->lineEdit()->installEventFilter(this);
    setFocusProxy(m_campo);
    col->addWidget(m_campo);
    render();
}

void CampoFecha::setValor(std::optional<QDate> valor) {
    m_opciones.valor = valor;
    render();
}

void CampoFecha::render() {
    // An invalid date counts as no date, the same rule fechaApi() follows.
    const bool conFecha = m_opciones.valor && m_opciones.valor->isValid();
    m_campo->setText(conFecha ? fechaCorta(*m_opciones.valor) : QString());
    static_cast<QStackedLayout*>(m_final->layout())
        ->setCurrentWidget(conFecha ? static_cast<QWidget*>(m_quitar) : m_icono);
}

QDate CampoFecha::primeraFecha() const { return m_opciones.primeraFecha.value_or(kPrimeraFechaPorDefecto); }

QDate CampoFecha::ultimaFecha() const {
    if (m_opciones.ultimaFecha) return *m_opciones.ultimaFecha;
    // Worked out on each call, so the default limit follows the clock: any day in 2025 gives 1
    // January 2030.
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    return QDate(hoy.year() + kAniosHaciaAdelante, 1, 1);
}

bool CampoFecha::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_campo || watched == m_campo->lineEdit()) && event->type() == QEvent::MouseButtonPress) {
        elegir();
        // Returning true consumes the press, so the line edit does not also act on it.
        return true;
    }
    return WidgetConTareas::eventFilter(watched, event);
}

void CampoFecha::elegir() {
    DialogHost* host = dialogos();
    if (!host) return;
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    auto* selector = new SelectorDeFecha(m_opciones.valor.value_or(hoy), primeraFecha(), ultimaFecha());
    selector->calendario()->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    alTerminar(host->mostrarPara<QDate>(selector), [this](const std::optional<QDate>& elegida) {
        // No answer means the picker was closed without a date, and the current one stays.
        // Clearing has its own path through quitar().
        if (elegida && m_opciones.alCambiar) m_opciones.alCambiar(*elegida);
    });
}

// Nothing is erased here; the owner decides what clearing means. AplicacionDialog, for one,
// answers by putting today back in the applied day.
void CampoFecha::quitar() {
    if (m_opciones.alCambiar) m_opciones.alCambiar(std::nullopt);
}

// ---- Dato -----------------------------------------------------------------------------------------------------

Dato::Dato(const QString& etiqueta, std::optional<QString> valor, QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, Espacio::m);
    col->setSpacing(Espacio::fino);
    m_etiqueta =
        etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, this, "etiqueta");
    m_valor = etiquetaDeTema(QString(), AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, this, "valor");
    m_valor->setWordWrap(true);
    m_valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_etiqueta);
    col->addWidget(m_valor);
    // Goes last because setValor() writes to m_valor, which must exist by then.
    setValor(std::move(valor));
}

void Dato::setValor(std::optional<QString> valor) {
    // Trimming serves only to detect a blank value; a value that is shown keeps its own spaces.
    m_conValor = valor && !valor->trimmed().isEmpty();
    m_valor->setText(m_conValor ? *valor : QString());
    // Qt layouts give no room to a hidden widget, so blank values leave no gap in a column.
    setVisible(m_conValor);
}

QString Dato::etiqueta() const { return m_etiqueta->text(); }
QString Dato::valor() const { return m_valor->text(); }
