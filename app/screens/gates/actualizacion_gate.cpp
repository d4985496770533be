/*
 * Wraps the app's content and checks for newer versions, showing either a banner that can be
 * postponed or a screen that blocks the content. Checks start after the first frame, every six
 * hours, on some resumes and from a button, and all of them pass through consultar(). A good
 * answer is kept in m_info, and render() derives what is visible from it, the running build number
 * and the postponed build. Both covers belong to the window's shell layers, so they are built only
 * once there is an answer and a shell to put them in.
 */
#include "screens/gates/actualizacion_gate.h"

#include "core/navigation/app_shell.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "providers/actualizacion_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/gates/cubierta_oscura.h"

#include <engine/run_app.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Covers of the window, bottom to top: the contract screen (10), this banner, the mandatory screen.
constexpr int kOrdenAviso = 20;
constexpr int kOrdenObligatoria = 30;
constexpr int kMaximoLineasDeNotas = 2;
// One hour. It limits only the checks made on resume, not the periodic ones or the button.
constexpr qint64 kSegundosEntreConsultasAlVolver = 3600;

// The banner's cover: the strip at the bottom of the window and nothing else. The mask lets the pointer
// reach the pages everywhere above the strip.
class CubiertaDeAviso : public QWidget {
public:
    // Takes the strip as its child and watches its events. It starts hidden, so no space is
    // reserved until render() shows it.
    CubiertaDeAviso(AvisoDeActualizacion* aviso, std::function<void(int)> alCambiarAlto)
        : m_aviso(aviso), m_alCambiarAlto(std::move(alCambiarAlto)) {
        setObjectName(QStringLiteral("cubiertaAviso"));
        aviso->setParent(this);
        aviso->installEventFilter(this);
        hide();
    }

    void reubicar() {
        // The strip holds wrapped text, so its height depends on the width. In a cover of 800 by
        // 600, a strip 70 high goes to y = 530 and the mask covers just that rectangle.
        const int alto = m_aviso->hasHeightForWidth() ? m_aviso->heightForWidth(width()) : m_aviso->sizeHint().height();
        m_aviso->setGeometry(0, height() - alto, width(), alto);
        setMask(QRegion(m_aviso->geometry()));
        // isHidden() tells an explicit hide from a window that is not on screen yet; in the latter
        // case the height is reserved already.
        m_alCambiarAlto(isHidden() ? 0 : alto);
    }

protected:
    void resizeEvent(QResizeEvent*) override { reubicar(); }
    // The strip's height follows its content (longer notes, the style polished on first show).
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only observes: returning false lets the strip handle its own layout request as well.
        if (o == m_aviso && e->type() == QEvent::LayoutRequest) reubicar();
        return false;
    }

private:
    AvisoDeActualizacion* m_aviso;
    std::function<void(int)> m_alCambiarAlto;
};

// Copies of the service: a rebuild of its provider cannot pull it from under a running request.
QCoro::Task<std::optional<InfoVersion>> consultarCon(ActualizacionService servicio) {
    co_return co_await servicio.consultar();
}
QCoro::Task<bool> abrirCon(ActualizacionService servicio, QString url) {
    co_return co_await servicio.abrirDescarga(std::move(url));
}

}  // namespace

// ---- NotasCortadas -------------------------------------------------------------------------------

NotasCortadas::NotasCortadas(QWidget* parent) : QWidget(parent) {
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth(), and the notes would not get the
    // height of their wrapped lines.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void NotasCortadas::setTexto(const QString& texto) {
    m_texto = texto;
    // The number of lines may have changed, so the layouts must ask for the height again; update()
    // covers the case where the size stays equal.
    updateGeometry();
    update();
}

// Splits the text into at most kMaximoLineasDeNotas lines for a width. Both the height and the
// painting use it, so they agree on the number of lines. Empty text or a width of zero or less
// gives no lines, hence no height.
QStringList NotasCortadas::lineas(int ancho) const {
    QStringList r;
    if (m_texto.isEmpty() || ancho <= 0) return r;
    const QFontMetrics fm(font());
    QTextLayout diseno(m_texto, font());
    diseno.beginLayout();
    for (int i = 0; i < kMaximoLineasDeNotas; ++i) {
        QTextLine linea = diseno.createLine();
        if (!linea.isValid()) break;
        linea.setLineWidth(ancho);
        const bool ultima = i == kMaximoLineasDeNotas - 1;
        // A length of -1 takes everything to the end. With text that would need five lines, line
        // one is what fits and line two holds the other four, cut with an ellipsis. simplified()
        // turns line breaks into spaces, so the cut text stays on one line.
        const QString resto = m_texto.mid(linea.textStart(), ultima ? -1 : linea.textLength());
        // The last line takes the rest of the text, cut to the width.
        r << (ultima ? fm.elidedText(resto.simplified(), Qt::ElideRight, ancho) : resto.trimmed());
    }
    diseno.endLayout();
    return r;
}

int NotasCortadas::heightForWidth(int ancho) const {
    return int(lineas(ancho).size()) * QFontMetrics(font()).lineSpacing();
}

// Before the first layout there may be no useful width, so 200 stands in for it.
QSize NotasCortadas::sizeHint() const { return {200, heightForWidth(width() > 0 ? width() : 200)}; }

QSize NotasCortadas::minimumSizeHint() const { return {0, 0}; }

void NotasCortadas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(AppTheme::de(this).textoSecundario());
    const QFontMetrics fm(font());
    // drawText() takes the baseline, not the top, so the first line starts one ascent down.
    int y = fm.ascent();
    for (const QString& l : lineas(width())) {
        p.drawText(0, y, l);
        y += fm.lineSpacing();
    }
}

// ---- AvisoDeActualizacion ------------------------------------------------------------------------

AvisoDeActualizacion::AvisoDeActualizacion(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("avisoActualizacion"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::xxl, Espacio::m, Espacio::l, Espacio::m);
    fila->setSpacing(Espacio::m);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    m_titulo =
        etiquetaDeTema(QString(), AppFonts::estilo(Texto::lecturaFuerte), AppTheme::Rol::titulo, this, "tituloAviso");
    m_titulo->setWordWrap(true);
    textos->addWidget(m_titulo);
    m_notas = new NotasCortadas(this);
    m_notas->setObjectName(QStringLiteral("notasAviso"));
    m_notas->setFont(AppFonts::estilo(Texto::detalle));
    textos->addWidget(m_notas);
    fila->addLayout(textos, 1);

    m_masTarde = botonDeVariante(QStringLiteral("Más tarde"), "texto", "masTarde", this);
    fila->addWidget(m_masTarde, 0, Qt::AlignVCenter);
    m_actualizar = botonDeVariante(QStringLiteral("Actualizar"), "relleno", "actualizar", this);
    fila->addWidget(m_actualizar, 0, Qt::AlignVCenter);

    AppTheme::aplicarOscuro(this);
}

void AvisoDeActualizacion::mostrar(const InfoVersion& info) {
    m_titulo->setText(QStringLiteral("Hay una versión nueva: ") + info.version);
    m_notas->setTexto(info.notas.value_or(QString()));
    // Notes that are present but empty leave the widget visible with no lines, so it has no height
    // of its own.
    m_notas->setVisible(info.notas.has_value());
}

// ---- ActualizacionGate ---------------------------------------------------------------------------

ActualizacionGate::ActualizacionGate(QWidget* contenido, int numeroDeBuild, QWidget* parent)
    : WidgetConTareas(parent),
      m_contenido(contenido ? contenido : new QWidget),
      m_numeroDeBuild(numeroDeBuild),
      m_reloj(m_ref.read(relojProvider)) {
    auto* col = columnaSinMargenes(this);
    col->addWidget(m_contenido, 1);
    // An empty spacer below the content. The banner's cover sets its height, so the content ends
    // above the banner instead of being hidden behind it.
    m_lugarDelAviso = new QWidget(this);
    m_lugarDelAviso->setObjectName(QStringLiteral("lugarDelAviso"));
    m_lugarDelAviso->setFixedHeight(0);
    col->addWidget(m_lugarDelAviso);

    m_periodico = m_ref.read(temporizadoresProvider).periodic(6h, [this] { consultar(); });
    connect(&m_ref.read(cicloDeVidaProvider), &AppLifecycle::resumed, this, [this] { alReanudar(); });
    // After the first frame: the request loads the TLS library, which the first page does not need.
    engine::afterFirstFrame(this, [this] { consultar(); });
}

// The covers are handed to the shell, yet their buttons and callbacks point back to this gate, so
// they go with it. If they were never built, both deletes get null and do nothing.
ActualizacionGate::~ActualizacionGate() {
    delete m_cubiertaDelAviso.data();
    delete m_obligatoria.data();
}

EstadoActualizacion ActualizacionGate::estado() const { return estadoActualizacion(m_info, m_numeroDeBuild); }

// Reads m_info on the strength of the state: disponible must imply that there is an answer.
// Postponing applies to one build: after putting off 41, an answer with 42 brings the banner back.
bool ActualizacionGate::mostrarAviso() const {
    return estado() == EstadoActualizacion::disponible && m_info->ultimaBuild != m_buildPospuesta;
}

void ActualizacionGate::consultar() {
    // One request at a time; a trigger that arrives meanwhile is dropped, not queued.
    if (m_consultando) return;
    m_consultando = true;
    // Set when the check starts: a failed check counts as a check.
    m_ultimaConsulta = m_reloj.nowUtc();
    alTerminar(
        consultarCon(m_ref.read(actualizacionServiceProvider)),
        [this](std::optional<InfoVersion> info) {
            recibirVersion(std::move(info));
            // Cleared here and on failure alike; if either path left it set, no later check would
            // ever start.
            m_consultando = false;
        },
        [this] { m_consultando = false; });
}

void ActualizacionGate::recibirVersion(std::optional<InfoVersion> info) {
    // Nothing known this time: the last good answer stands (a mandatory update stays mandatory).
    if (!info) return;
    m_info = std::move(info);
    render();
}

void ActualizacionGate::alReanudar() {
    // A mandatory update is looked up again on every resume, in case it was lifted.
    const bool reciente =
        m_ultimaConsulta && m_ultimaConsulta->secsTo(m_reloj.nowUtc()) < kSegundosEntreConsultasAlVolver;
    // The limit is exclusive: with a check at 10:00, a resume at 10:40 (2400 s) is skipped and one
    // at 11:00 (3600 s) checks again. Before any check there is nothing recent, so the resume
    // checks.
    if (estado() != EstadoActualizacion::obligatoria && reciente) return;
    consultar();
}

void ActualizacionGate::masTarde() {
    if (!m_info) return;
    // Stores the build rather than a flag, so that only this version is silenced; render() then
    // hides the banner and frees its space.
    m_buildPospuesta = m_info->ultimaBuild;
    render();
}

void ActualizacionGate::abrirDescarga() {
    // The address always comes from the backend's answer.
    if (!m_info) return;
    // The address is copied into the coroutine's own parameter, so a newer answer may replace
    // m_info while this runs.
    alTerminar(abrirCon(m_ref.read(actualizacionServiceProvider), m_info->urlDescarga), [this](bool abierta) {
        if (!abierta) mostrarSnack(QStringLiteral("No se pudo abrir el enlace de descarga."), 4000);
    });
}

// Builds both covers together, once; m_obligatoria doubles as the mark that it is done. Without a
// shell above this widget nothing is built, and the next render() tries again.
void ActualizacionGate::asegurarCubiertas() {
    if (m_obligatoria) return;
    AppShell* shell = AppShell::of(this);
    if (!shell) return;

    m_aviso = new AvisoDeActualizacion;
    connect(m_aviso->botonMasTarde(), &QPushButton::clicked, this, [this] { masTarde(); });
    connect(m_aviso->botonActualizar(), &QPushButton::clicked, this, [this] { abrirDescarga(); });
    // The cover becomes the parent of m_aviso, and its callback keeps the spacer under the content
    // as high as the strip.
    m_cubiertaDelAviso = new CubiertaDeAviso(m_aviso, [this](int alto) { m_lugarDelAviso->setFixedHeight(alto); });
    shell->agregarCubierta(m_cubiertaDelAviso, kOrdenAviso);

    construirObligatoria();
    shell->agregarCubierta(m_obligatoria, kOrdenObligatoria);
}

// Creates the blocking screen with empty texts; render() fills them from the current answer. Its
// two buttons open the download and repeat the check, which is how the user gets out if the update
// is no longer mandatory.
void ActualizacionGate::construirObligatoria() {
    m_obligatoria = new CubiertaOscura(kOrdenObligatoria);
    m_obligatoria->setObjectName(QStringLiteral("cubiertaObligatoria"));
    QWidget* columna = m_obligatoria->contenidoDeColumna();
    QVBoxLayout* col = m_obligatoria->columna();

    agregarEncabezado(col, columna, QStringLiteral("system_update"), QStringLiteral("Hay que actualizar la app"))
        ->setObjectName(QStringLiteral("tituloObligatoria"));
    m_textoObligatoria = etiquetaDeTema(QString(), AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal,
                                        columna, "textoObligatoria");
    col->addWidget(m_textoObligatoria);
    col->addSpacing(Espacio::s);
    m_notasObligatoria = etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario,
                                        columna, "notasObligatoria");
    col->addWidget(m_notasObligatoria);
    for (QLabel* l : {m_textoObligatoria, m_notasObligatoria}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    col->addSpacing(Espacio::espacio(7));

    auto* descargar = new PrimaryButton(
        QStringLiteral("Descargar actualización"), [this] { abrirDescarga(); }, false, columna);
    descargar->setObjectName(QStringLiteral("descargar"));
    col->addWidget(descargar);
    col->addSpacing(Espacio::m);
    auto* verificar = botonDeVariante(QStringLiteral("Volver a verificar"), "contorno", "volverAVerificar", columna);
    connect(verificar, &QPushButton::clicked, this, [this] { consultar(); });
    col->addWidget(verificar);
}

// Brings every visible part in line with the current state, so it can be called again after any
// change.
void ActualizacionGate::render() {
    // Nothing known yet, nothing to show: the covers are built with the first answer, not for the first frame.
    if (!m_obligatoria && !m_info) return;
    asegurarCubiertas();
    if (!m_obligatoria) return;  // not in a window yet: shown when it is

    const bool aviso = mostrarAviso();
    // The order matters: the text first, so that reubicar() measures the new content, then the
    // visibility, because a hidden cover reports a height of 0.
    if (aviso) m_aviso->mostrar(*m_info);
    m_cubiertaDelAviso->setVisible(aviso);
    // The cast holds because asegurarCubiertas() puts nothing but a CubiertaDeAviso in this
    // pointer.
    static_cast<CubiertaDeAviso*>(m_cubiertaDelAviso.data())->reubicar();

    const bool obligatoria = estado() == EstadoActualizacion::obligatoria;
    if (obligatoria) {
        m_textoObligatoria->setText(QStringLiteral("Para seguir usándola instalá la versión ") + m_info->version +
                                    QStringLiteral(". Tus datos siguen guardados."));
        m_notasObligatoria->setText(m_info->notas.value_or(QString()));
        m_notasObligatoria->setVisible(m_info->notas.has_value());
    }
    // Nothing beneath the mandatory screen takes the pointer or the focus.
    m_contenido->setEnabled(!obligatoria);
    m_obligatoria->mostrar(obligatoria);
}

void ActualizacionGate::showEvent(QShowEvent* e) {
    WidgetConTareas::showEvent(e);
    // Catches an answer that arrived before the widget was in a window with a shell; once the
    // covers exist, later shows have nothing to do here.
    if (!m_obligatoria) render();
}
