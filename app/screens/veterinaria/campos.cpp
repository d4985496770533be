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

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

// ---- Value helpers --------------------------------------------------------------------------------------------

std::optional<QString> fechaApi(const std::optional<QDate>& fecha) {
    if (!fecha || !fecha->isValid()) return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(fecha->year())
        .arg(fecha->month(), 2, 10, QLatin1Char('0'))
        .arg(fecha->day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> textoONull(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<double> numeroONull(const QString& texto) {
    static const QRegularExpression kNumero(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!kNumero.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double n = t.toDouble(&ok);  // QString reads the C locale, whatever the machine's
    if (!ok || !std::isfinite(n)) return std::nullopt;
    return n;
}

std::optional<qint64> enteroONull(const QString& texto) {
    static const QRegularExpression kEntero(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString t = texto.trimmed();
    if (!kEntero.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

QString telefonoParaWhatsapp(const QString& telefono) {
    QString d;
    for (QChar c : telefono)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    if (d.startsWith(QStringLiteral("549")) && d.size() == 13) return d;
    if (d.startsWith(QStringLiteral("54"))) d.remove(0, 2);
    else if (d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
    if (d.size() == 12) {
        // The mobile "15" after an area code of two, three or four digits.
        for (int pos : {2, 3, 4}) {
            if (d.mid(pos, 2) == QStringLiteral("15")) {
                d.remove(pos, 2);
                break;
            }
        }
    }
    return (d.size() == 10 ? QStringLiteral("549") : QStringLiteral("54")) + d;
}

Json jsonONulo(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }
Json jsonONulo(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
Json jsonONulo(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }


// ---- CampoTexto -----------------------------------------------------------------------------------------------

namespace {

QFont fuenteDeCampo() { return AppFonts::estilo(Texto::destacado); }

constexpr int kMargenDeLinea = 2;

QLabel* ayudaDeCampo(const QString& texto, QWidget* padre) {
    auto* l = etiquetaDeTema(texto, AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, padre, "ayuda");
    l->setWordWrap(true);
    l->setContentsMargins(MarcoDeCampo::kRellenoIzq, Espacio::xs, MarcoDeCampo::kRellenoIzq, 0);
    return l;
}

// The outlined box of a multi-line field: the editor inside, the box as high as the lines it shows, the label on
// the first line while it rests.
class MarcoMultilinea : public QWidget {
public:
    MarcoMultilinea(QString etiqueta, int minimas, int maximas, QWidget* parent)
        : QWidget(parent), m_etiqueta(std::move(etiqueta)), m_minimas(minimas), m_maximas(maximas) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::IBeamCursor);
        m_editor = new QPlainTextEdit(this);
        m_editor->setFrameShape(QFrame::NoFrame);
        m_editor->setFont(fuenteDeCampo());
        m_editor->setTabChangesFocus(true);
        m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_editor->document()->setDocumentMargin(0);
        m_editor->setInputMethodHints(Qt::ImhMultiLine | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        m_editor->setAccessibleName(m_etiqueta);
        m_editor->installEventFilter(this);
        AppTheme::aplicarRol(m_editor, AppTheme::Rol::edicionDeCampo);
        setFocusProxy(m_editor);
        connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { ajustar(); });
        connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
            update();
            ajustar();
        });
        ajustar();
    }

    QPlainTextEdit* editor() const { return m_editor; }
    int visibles() const { return m_visibles; }
    void setEtiqueta(const QString& e) {
        m_etiqueta = e;
        m_editor->setAccessibleName(e);
        update();
    }

    QSize sizeHint() const override { return {280, alto()}; }
    QSize minimumSizeHint() const override { return {120, alto()}; }

protected:
    void resizeEvent(QResizeEvent*) override { ubicar(); }
    void mousePressEvent(QMouseEvent*) override { m_editor->setFocus(Qt::MouseFocusReason); }
    bool eventFilter(QObject* w, QEvent* e) override {
        if (w == m_editor && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) update();
        return QWidget::eventFilter(w, e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        MarcoDeCampo m;
        m.etiqueta = m_etiqueta;
        m.flotante = m_editor->hasFocus() || !m_editor->toPlainText().isEmpty();
        m.foco = m_editor->hasFocus();
        m.derechaEtiqueta = width() - MarcoDeCampo::kRellenoIzq;
        m.altoCaja = altoCaja();
        pintarMarcoDeCampo(p, *this, m);
    }

private:
    qreal altoLinea() const { return QFontMetricsF(m_editor->font()).lineSpacing(); }
    // The first line sits where a one-line field's text does; as much room under the last one.
    int relleno() const { return qRound((MarcoDeCampo::kAltoCaja - altoLinea()) / 2.0); }
    int altoEditor() const { return qCeil(m_visibles * altoLinea()) + 2; }
    int altoCaja() const { return altoEditor() + 2 * relleno() - 2; }
    int alto() const { return MarcoDeCampo::kMargenSuperior + altoCaja(); }

    void ajustar() {
        int lineas = qRound(m_editor->document()->documentLayout()->documentSize().height());
        lineas = std::clamp(lineas, m_minimas, m_maximas);
        if (lineas == m_visibles) return;
        m_visibles = lineas;
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        updateGeometry();
        ubicar();
        update();
    }
    void ubicar() {
        // Where a one-line field's text starts (its editor keeps a small margin of its own).
        const int x = MarcoDeCampo::kRellenoIzq + kMargenDeLinea;
        m_editor->setGeometry(x, MarcoDeCampo::kMargenSuperior + relleno() - 1, qMax(10, width() - 2 * x), altoEditor());
    }

    QString m_etiqueta;
    int m_minimas;
    int m_maximas;
    int m_visibles = 0;
    QPlainTextEdit* m_editor;
};

}  // namespace

CampoTexto::CampoTexto(Opciones opciones, QWidget* parent) : QWidget(parent), m_opciones(std::move(opciones)) {
    m_opciones.lineas = qMax(1, m_opciones.lineas);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, kEspacioDebajo);
    col->setSpacing(0);
    if (multilinea()) {
        auto* marco = new MarcoMultilinea(m_opciones.etiqueta, m_opciones.lineas, lineasMaximas(), this);
        m_marco = marco;
        m_editor = marco->editor();
        if (m_opciones.teclado) m_editor->setInputMethodHints(m_editor->inputMethodHints() & ~Qt::ImhMultiLine);
        connect(m_editor, &QPlainTextEdit::textChanged, this, &CampoTexto::textChanged);
        setFocusProxy(marco);
        col->addWidget(marco);
    } else {
        AppTextField::Options o;
        o.label = m_opciones.etiqueta;
        o.keyboardType = m_opciones.teclado.value_or(Teclado::text);
        o.keyboardAction = AppTextField::KeyboardAction::next;
        if (!m_opciones.sufijo.isEmpty()) {
            auto* unidad = etiquetaDeTema(m_opciones.sufijo, fuenteDeCampo(), AppTheme::Rol::textoSecundario, nullptr, "sufijo");
            unidad->setContentsMargins(0, 0, Espacio::m, 0);
            o.trailing = unidad;
        }
        m_linea = new AppTextField(std::move(o), this);
        connect(m_linea, &AppTextField::textChanged, this, &CampoTexto::textChanged);
        setFocusProxy(m_linea);
        col->addWidget(m_linea);
    }
    if (!m_opciones.ayuda.isEmpty()) col->addWidget(ayudaDeCampo(m_opciones.ayuda, this));
}

QString CampoTexto::text() const { return m_linea ? m_linea->text() : m_editor->toPlainText(); }

void CampoTexto::setText(const QString& texto) {
    if (texto == text()) return;
    if (m_linea) m_linea->setText(texto);
    else m_editor->setPlainText(texto);
}

void CampoTexto::setEtiqueta(const QString& etiqueta) {
    m_opciones.etiqueta = etiqueta;
    if (m_linea) m_linea->setLabel(etiqueta);
    else static_cast<MarcoMultilinea*>(m_marco)->setEtiqueta(etiqueta);
}

void CampoTexto::setErrorText(const QString& error) {
    if (m_linea) m_linea->setErrorText(error);
}

QString CampoTexto::errorText() const { return m_linea ? m_linea->errorText() : QString(); }

int CampoTexto::lineasVisibles() const { return m_marco ? static_cast<MarcoMultilinea*>(m_marco)->visibles() : 1; }

std::optional<CampoTexto::Teclado> CampoTexto::teclado() const {
    if (m_opciones.teclado) return m_opciones.teclado;
    if (multilinea()) return std::nullopt;
    return Teclado::text;
}

// ---- CampoFecha -----------------------------------------------------------------------------------------------

namespace {
constexpr int kIconoDeFecha = 22;
const QDate kPrimeraFechaPorDefecto(1990, 1, 1);
constexpr int kAniosHaciaAdelante = 5;
}  // namespace

CampoFecha::CampoFecha(Opciones opciones, QWidget* parent) : Screen(parent), m_opciones(std::move(opciones)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    col->setSpacing(0);

    // The calendar symbol and the clear button take turns in one place.
    m_final = new QWidget;
    auto* fila = new QStackedLayout(m_final);
    fila->setContentsMargins(0, 0, 0, 0);
    m_icono = new QLabel(m_final);
    m_icono->setObjectName(QStringLiteral("calendario"));
    m_icono->setAlignment(Qt::AlignCenter);
    m_icono->setPixmap(pixmapMaterial(QStringLiteral("calendar_today"), AppTheme::color(this, AppTheme::Color::textoSecundario),
                                      kIconoDeFecha, devicePixelRatioF()));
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
    m_campo->lineEdit()->setReadOnly(true);
    m_campo->setCursor(Qt::PointingHandCursor);
    m_campo->lineEdit()->setCursor(Qt::PointingHandCursor);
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
    const bool conFecha = m_opciones.valor && m_opciones.valor->isValid();
    m_campo->setText(conFecha ? fechaCorta(*m_opciones.valor) : QString());
    static_cast<QStackedLayout*>(m_final->layout())->setCurrentWidget(conFecha ? static_cast<QWidget*>(m_quitar) : m_icono);
}

QDate CampoFecha::primeraFecha() const { return m_opciones.primeraFecha.value_or(kPrimeraFechaPorDefecto); }

QDate CampoFecha::ultimaFecha() const {
    if (m_opciones.ultimaFecha) return *m_opciones.ultimaFecha;
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    return QDate(hoy.year() + kAniosHaciaAdelante, 1, 1);
}

bool CampoFecha::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_campo || watched == m_campo->lineEdit()) && event->type() == QEvent::MouseButtonPress) {
        elegir();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void CampoFecha::elegir() {
    DialogHost* host = dialogos();
    if (!host) return;
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    auto* selector = new SelectorDeFecha(m_opciones.valor.value_or(hoy), primeraFecha(), ultimaFecha());
    selector->calendario()->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    alTerminar(host->mostrarPara<QDate>(selector), [this](const std::optional<QDate>& elegida) {
        if (elegida && m_opciones.alCambiar) m_opciones.alCambiar(*elegida);
    });
}

void CampoFecha::quitar() {
    if (m_opciones.alCambiar) m_opciones.alCambiar(std::nullopt);
}

// ---- Dato -----------------------------------------------------------------------------------------------------

Dato::Dato(const QString& etiqueta, std::optional<QString> valor, QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, Espacio::m);
    col->setSpacing(Espacio::fino);
    m_etiqueta = etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, this, "etiqueta");
    m_valor = etiquetaDeTema(QString(), AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, this, "valor");
    m_valor->setWordWrap(true);
    m_valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_etiqueta);
    col->addWidget(m_valor);
    setValor(std::move(valor));
}

void Dato::setValor(std::optional<QString> valor) {
    m_conValor = valor && !valor->trimmed().isEmpty();
    m_valor->setText(m_conValor ? *valor : QString());
    setVisible(m_conValor);
}

QString Dato::etiqueta() const { return m_etiqueta->text(); }
QString Dato::valor() const { return m_valor->text(); }

// ---- ParDeCampos ----------------------------------------------------------------------------------------------

ParDeCampos::ParDeCampos(QWidget* primero, QWidget* segundo, QWidget* parent) : QWidget(parent) {
    m_capa = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_capa->setContentsMargins(0, 0, 0, 0);
    m_capa->setSpacing(kSeparacion);
    m_capa->addWidget(primero, 1, Qt::AlignTop);
    m_capa->addWidget(segundo, 1, Qt::AlignTop);
}

bool ParDeCampos::enFila() const { return m_capa->direction() == QBoxLayout::LeftToRight; }

void ParDeCampos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const auto direccion = width() >= kAnchoEnFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_capa->direction() != direccion) m_capa->setDirection(direccion);
}
