/*
 * Builds the three step cards and keeps them in line with the configuration that
 * arcaConfiguracionProvider delivers. Each delivery reaches mostrar: the first also fills the
 * form, later ones refresh the steps, texts and buttons and leave typed edits alone. An action
 * checks ocupado, starts a repository task and hands it to hacer, which marks the page busy and
 * reports the outcome; a successful save or upload then calls refrescar, and the reload comes back
 * through mostrar. The chosen environment, IVA condition and concept are kept in members beside
 * their controls, and saving reads those members.
 */
#include "screens/arca/arca_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/material_icon.h"
#include "providers/arca_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/arca/arca_instrucciones.h"
#include "screens/arca/arca_paso.h"
#include "screens/arca/arca_textos.h"
#include "screens/arca/certificado_dialog.h"
#include "screens/arca/pedido_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

using C = AppTheme::Color;

namespace {

constexpr int kAnchoDeArca = 760;
constexpr int kAnchoCampoDeArca = 220;

// The task keeps its own copy of the repository: a rebuild of the provider meanwhile does not pull it away.
template <typename T, typename F>
QCoro::Task<T> conRepositorio(ArcaRepository repo, F llamada) {
    // llamada is a by-value parameter as well, so it lives in the coroutine frame: the form values
    // or certificate text it captured outlast the function that started the task.
    co_return co_await llamada(repo);
}

// Every text of the page wraps.
QLabel* parrafo(const QString& t, const QFont& fuente, AppTheme::Rol rol, QWidget* padre,
                const char* nombre = nullptr) {
    QLabel* l = etiquetaDeTema(t, fuente, rol, padre, nombre);
    l->setWordWrap(true);
    return l;
}

AppTextField* campoDeTexto(const QString& label, const char* nombre, QWidget* padre, QString hint = {},
                           std::optional<AppTextField::KeyboardType> teclado = std::nullopt) {
    AppTextField::Options o;
    o.label = label;
    o.hint = std::move(hint);
    o.keyboardType = teclado;
    auto* c = new AppTextField(std::move(o), padre);
    // campo() looks the field up by this name, so two fields of the page must not share one.
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// A drop-down of the form labelled like its fields, 220 wide.
QComboBox* desplegable(const QString& titulo, const char* nombre, const QList<std::pair<QString, QVariant>>& opciones,
                       QWidget* padre, QLayout* fila) {
    auto* caja = new QWidget(padre);
    caja->setFixedWidth(kAnchoCampoDeArca);
    auto* col = columnaSinMargenes(caja, Espacio::fino);
    auto* combo = new CampoDesplegable(titulo, caja);
    combo->setObjectName(QString::fromLatin1(nombre));
    // The value to store travels as the item's data: the activated handlers read it back with
    // currentData, and cargar finds the item for a stored value with findData.
    for (const auto& [texto, valor] : opciones) combo->addItem(texto, valor);
    col->addWidget(combo);
    fila->addWidget(caja);
    return combo;
}

// The CUIT field takes digits and dashes; anything else is dropped rather than refused, so a CUIT pasted
// with dots or blanks ("20.12345678.9") keeps its digits.
class FiltroDeCuit : public QValidator {
public:
    using QValidator::QValidator;
    // Edits the text in place and answers Acceptable whatever is left, so an empty or half-typed
    // CUIT passes here too. The cursor moves back by one for each character dropped before it:
    // pasting "20.12345678.9" with the cursor at 13 leaves "20123456789" and the cursor at 11,
    // still at the end.
    State validate(QString& texto, int& cursor) const override {
        QString filtrado;
        filtrado.reserve(texto.size());
        int nuevoCursor = cursor;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            // The explicit bounds admit ASCII digits alone; QChar::isDigit would also let through
            // the digits of other scripts.
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
                filtrado += c;
            else if (i < cursor)
                --nuevoCursor;
        }
        texto = filtrado;
        cursor = nuevoCursor;
        return Acceptable;
    }
};

QPushButton* boton(const QString& texto, const char* nombre, const char* variante, const QString& icono,
                   QWidget* padre) {
    auto* b = botonDeVariante(texto, variante, nombre, padre);
    if (!icono.isEmpty()) {
        // The variant is a C string, so qstrcmp compares its characters where == would compare
        // addresses. The icon is coloured here once, and on a filled button it takes the colour
        // meant for drawing over the primary one.
        const bool relleno = qstrcmp(variante, "relleno") == 0;
        b->setIcon(iconoMaterial(icono, AppTheme::color(b, relleno ? C::sobrePrimario : C::primario), 18));
    }
    return b;
}

}  // namespace

ArcaScreen::ArcaScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ArcaScreen"));
    auto* capa = columnaSinMargenes(this);
    m_barra = new BarraDePagina(this, QStringLiteral("Factura electrónica (ARCA)"));
    capa->addWidget(m_barra);

    auto* columna = new QWidget;
    columna->setObjectName(QStringLiteral("pasos"));
    columna->setMaximumWidth(kAnchoDeArca);
    auto* col = new QVBoxLayout(columna);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::xxl);
    col->setSpacing(14);
    col->addWidget(
        parrafo(QStringLiteral("Cada comercio factura con su propio CUIT y su propio certificado de ARCA. "
                               "Te guiamos en los pasos; el trámite en ARCA lo hacés vos con tu clave fiscal."),
                AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, columna, "introduccion"));
    // The builders return widgets without a parent; ArcaPaso takes each one over, and the cards
    // themselves belong to columna. The builders also assign the member pointers that mostrar and
    // actualizarControles use.
    m_pasos[0] = new ArcaPaso(1, QStringLiteral("Datos fiscales"), construirFormulario(), columna);
    m_pasos[1] = new ArcaPaso(2, QStringLiteral("Certificado de ARCA"), construirCertificado(), columna);
    m_pasos[2] = new ArcaPaso(3, QStringLiteral("Probar y activar"), construirPrueba(), columna);
    for (ArcaPaso* p : m_pasos) col->addWidget(p);
    col->addStretch(1);

    auto* centro = new QWidget;
    auto* h = filaSinMargenes(centro);
    h->addStretch(1);
    // The weights 1, 100 and 1 give the column almost the whole width until it reaches its maximum
    // of 760; what is left then splits evenly and centres it. With 1000 available and no spacing,
    // its share of about 980 is cut to 760 and each side gets 120.
    h->addWidget(columna, 100);
    h->addStretch(1);
    auto* scroll = areaDesplazable("desplazamiento", Desplazamiento::vertical);
    scroll->setWidget(centro);

    m_panel = new AsyncPane(scroll, this);
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar la configuración."));
    capa->addWidget(m_panel, 1);

    // Covers both ends of an action: the controls are disabled when the page becomes busy and
    // enabled again when it stops being so.
    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarControles(); });
    // Comes after the cards are built, because mostrar writes to the controls of all three steps
    // and needs them to exist.
    m_panel->watch(m_ref, arcaConfiguracionProvider,
                   [this](const std::optional<ArcaConfiguracionModel>& c) { mostrar(c); });
}

QWidget* ArcaScreen::construirFormulario() {
    auto* w = new QWidget;
    auto* col = columnaSinMargenes(w, Espacio::m);

    auto* segmentos = filaSinMargenes();
    auto* grupo = new QButtonGroup(w);
    grupo->setExclusive(true);
    const auto segmento = [&](const QString& texto, const QString& ambiente, const char* extremo) {
        auto* b = new QPushButton(texto, w);
        b->setObjectName(QStringLiteral("ambiente_") + ambiente);
        b->setProperty("ambiente", ambiente);
        b->setProperty("extremo", QString::fromLatin1(extremo));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(40);
        AppTheme::aplicarRol(b, AppTheme::Rol::segmento);
        grupo->addButton(b);
        segmentos->addWidget(b);
        // The handler outlives this call, so ambiente is captured by value. It listens to clicked,
        // which setChecked does not emit; elegirAmbiente can therefore set the buttons without
        // being called again.
        connect(b, &QPushButton::clicked, this, [this, ambiente] { elegirAmbiente(ambiente); });
        return b;
    };
    m_prueba = segmento(QStringLiteral("Prueba"), AmbienteArca::kHomologacion, "inicio");
    m_produccion = segmento(QStringLiteral("Facturar de verdad"), AmbienteArca::kProduccion, "fin");
    segmentos->addStretch(1);
    col->addLayout(segmentos);
    m_ayudaAmbiente =
        parrafo(QString(), AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, w, "ayudaAmbiente");
    col->addWidget(m_ayudaAmbiente);

    auto* fila = new FilaEnvolvente(nullptr, 12, 12);
    m_cuit = campoDeTexto(QStringLiteral("CUIT"), "cuit", w, QStringLiteral("20-12345678-9"),
                          AppTextField::KeyboardType::number);
    m_cuit->setFixedWidth(kAnchoCampoDeArca);
    m_cuit->lineEdit()->setValidator(new FiltroDeCuit(m_cuit));
    fila->addWidget(m_cuit);
    m_condicion = desplegable(QStringLiteral("Condición frente al IVA"), "condicion_iva",
                              {{QStringLiteral("Monotributo"), QStringLiteral("monotributista")},
                               {QStringLiteral("Responsable inscripto"), QStringLiteral("responsable_inscripto")},
                               {QStringLiteral("Exento"), QStringLiteral("exento")}},
                              w, fila);
    // activated fires for a choice made by the user and not for setCurrentIndex, so filling the
    // form in cargar never goes through this handler. The member holds what will be saved; the
    // combo only displays it.
    connect(m_condicion, &QComboBox::activated, this,
            [this] { m_condicionElegida = m_condicion->currentData().toString(); });
    m_puntoVenta = campoDeTexto(QStringLiteral("Punto de venta"), "punto_venta", w,
                                QStringLiteral("El de web services"), AppTextField::KeyboardType::number);
    m_puntoVenta->setFixedWidth(kAnchoCampoDeArca);
    // Unlike the CUIT filter, this validator refuses: a paste holding anything but digits is
    // rejected as a whole. The pattern also matches the empty text, so the field can be cleared.
    m_puntoVenta->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_puntoVenta));
    fila->addWidget(m_puntoVenta);
    m_concepto = desplegable(QStringLiteral("Qué vendés"), "concepto",
                             {{QStringLiteral("Productos"), 1},
                              {QStringLiteral("Servicios"), 2},
                              {QStringLiteral("Productos y servicios"), 3}},
                             w, fila);
    connect(m_concepto, &QComboBox::activated, this,
            [this] { m_conceptoElegido = m_concepto->currentData().toLongLong(); });
    auto* filaW = new QWidget(w);
    // setLayout makes filaW the parent of the controls in the row. campo() still finds them, since
    // findChild searches all levels below the page.
    filaW->setLayout(fila);
    col->addWidget(filaW);

    m_razonSocial = campoDeTexto(QStringLiteral("Razón social (como figura en ARCA)"), "razon_social", w);
    col->addWidget(m_razonSocial);
    m_domicilio = campoDeTexto(QStringLiteral("Domicilio comercial"), "domicilio", w);
    col->addWidget(m_domicilio);

    auto* fila2 = new FilaEnvolvente(nullptr, 12, 12);
    m_ingresosBrutos = campoDeTexto(QStringLiteral("Ingresos Brutos (opcional)"), "ingresos_brutos", w);
    m_ingresosBrutos->setFixedWidth(kAnchoCampoDeArca);
    fila2->addWidget(m_ingresosBrutos);
    m_inicio =
        campoDeTexto(QStringLiteral("Inicio de actividades"), "inicio_actividades", w, QStringLiteral("dd/mm/aaaa"));
    m_inicio->setFixedWidth(kAnchoCampoDeArca);
    // A date keyboard: the field's own keyboard types have none.
    m_inicio->lineEdit()->setInputMethodHints(m_inicio->lineEdit()->inputMethodHints() | Qt::ImhDate);
    fila2->addWidget(m_inicio);
    auto* fila2W = new QWidget(w);
    fila2W->setLayout(fila2);
    col->addWidget(fila2W);

    m_guardar = boton(QStringLiteral("Guardar datos"), "guardarDatos", "relleno", QStringLiteral("save"), w);
    connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
    col->addWidget(m_guardar, 0, Qt::AlignLeft);

    // Shows the default choice before any configuration arrives. It needs both segments and the
    // help text, so it cannot run earlier in this function.
    elegirAmbiente(m_ambienteElegido);
    return w;
}

QWidget* ArcaScreen::construirCertificado() {
    auto* w = new QWidget;
    auto* col = columnaSinMargenes(w);
    m_certificadoCargado =
        parrafo(QString(), AppFonts::estilo(Texto::cuerpoFuerte), AppTheme::Rol::textoDeExito, w, "certificadoCargado");
    col->addWidget(m_certificadoCargado);
    col->addSpacing(Espacio::s);
    m_instrucciones = new ArcaInstrucciones(false, w);
    col->addWidget(m_instrucciones);
    col->addSpacing(Espacio::m);
    auto* fila = new FilaEnvolvente(nullptr, 8, 8);
    m_pedido = boton(QStringLiteral("Generar pedido de certificado"), "generarPedido", "contorno",
                     QStringLiteral("vpn_key"), w);
    connect(m_pedido, &QPushButton::clicked, this, [this] { generarPedido(); });
    fila->addWidget(m_pedido);
    m_cargar =
        boton(QStringLiteral("Cargar certificado"), "cargarCertificado", "relleno", QStringLiteral("file_upload"), w);
    connect(m_cargar, &QPushButton::clicked, this, [this] { subirCertificado(); });
    fila->addWidget(m_cargar);
    auto* filaW = new QWidget(w);
    filaW->setLayout(fila);
    col->addWidget(filaW);
    return w;
}

QWidget* ArcaScreen::construirPrueba() {
    auto* w = new QWidget;
    auto* col = columnaSinMargenes(w, Espacio::s);
    m_probar =
        boton(QStringLiteral("Probar conexión con ARCA"), "probar", "contorno", QStringLiteral("wifi_tethering"), w);
    connect(m_probar, &QPushButton::clicked, this, [this] { probar(); });
    col->addWidget(m_probar, 0, Qt::AlignLeft);
    m_mensajePrueba =
        parrafo(QString(), AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoDeExito, w, "mensajePrueba");
    // Stays hidden until probar has a first result. mostrar does not touch it, so the last result
    // remains through later reloads.
    m_mensajePrueba->hide();
    col->addWidget(m_mensajePrueba);
    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(0, 0, 0, 0);
    auto* titulo = parrafo(QStringLiteral("Factura electrónica activada"), AppFonts::estilo(Texto::lecturaFuerte),
                           AppTheme::Rol::textoPrincipal, w, "tituloInterruptor");
    fila->addWidget(titulo, 1);
    m_interruptor = new Interruptor(w);
    m_interruptor->setObjectName(QStringLiteral("interruptor"));
    m_interruptor->setAccessibleName(titulo->text());
    connect(m_interruptor, &QAbstractButton::clicked, this, [this](bool nuevo) {
        // The switch shows the stored value until the reload after a successful save.
        const QSignalBlocker bloqueo(m_interruptor);
        // The click has already toggled the switch, so nuevo is the wanted state and its negation
        // the previous one. With invoicing off, a click gives nuevo = true, the switch goes back
        // to off and guardar(true) is sent; if that fails, the switch already shows the right
        // value. The whole form goes along with the flag, including edits not saved yet.
        m_interruptor->setChecked(!nuevo);
        guardar(nuevo);
    });
    fila->addWidget(m_interruptor);
    col->addLayout(fila);
    m_detalleInterruptor =
        parrafo(QString(), AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, w, "detalleInterruptor");
    col->addWidget(m_detalleInterruptor);
    return w;
}

// Steps count from 1, as on the cards: paso(1) is m_pasos[0], while 0 or 4 gives nullptr.
ArcaPaso* ArcaScreen::paso(int numero) const { return numero >= 1 && numero <= 3 ? m_pasos[numero - 1] : nullptr; }

AppTextField* ArcaScreen::campo(const char* nombre) const {
    return findChild<AppTextField*>(QString::fromLatin1(nombre));
}

QPushButton* ArcaScreen::segmento(const QString& ambiente) const {
    return ambiente == AmbienteArca::kProduccion ? m_produccion : m_prueba;
}

void ArcaScreen::elegirAmbiente(const QString& ambiente) {
    m_ambienteElegido = ambiente;
    const bool produccion = ambiente == AmbienteArca::kProduccion;
    // The group is exclusive, so it ignores an attempt to uncheck its checked button, and checking
    // one button unchecks the other. Going from production to test, the first call has no effect
    // and the second one swaps both.
    m_produccion->setChecked(produccion);
    m_prueba->setChecked(!produccion);
    m_ayudaAmbiente->setText(
        ambiente == AmbienteArca::kHomologacion
            ? QStringLiteral("Modo prueba (homologación de ARCA): las facturas no tienen validez fiscal. Ideal para "
                             "probar antes.")
            : QStringLiteral("Producción: cada factura es real y queda registrada en ARCA."));
}

// Fills the form a single time. The flag is set before the empty check, so a first delivery
// without a configuration counts too: the owner types the data, saves, and the configuration that
// then arrives does not overwrite the fields.
void ArcaScreen::cargar(const std::optional<ArcaConfiguracionModel>& configuracion) {
    if (m_cargado) return;
    m_cargado = true;
    if (!configuracion) return;
    const ArcaConfiguracionModel& c = *configuracion;
    m_cuit->setText(c.cuit);
    m_razonSocial->setText(c.razonSocial);
    m_puntoVenta->setText(QString::number(c.puntoVenta));
    m_domicilio->setText(c.domicilio.value_or(QString()));
    m_ingresosBrutos->setText(c.ingresosBrutos.value_or(QString()));
    m_inicioGuardado = c.inicioActividadesRecibido;
    // The stored date and the text shown for it are kept as a pair, because valoresDelFormulario
    // needs both when it prepares the date to send.
    m_inicioMostrado = arca_textos::inicioParaElCampo(m_inicioGuardado);
    m_inicio->setText(m_inicioMostrado);
    // Set apart from the combo on purpose of saving: if the stored value is not among the items,
    // findData gives -1 and the combo keeps its selection, yet the member still holds the stored
    // value and a save sends it back unchanged.
    m_condicionElegida = c.condicionIva;
    if (const int i = m_condicion->findData(c.condicionIva); i >= 0) m_condicion->setCurrentIndex(i);
    m_conceptoElegido = c.concepto;
    if (const int i = m_concepto->findData(c.concepto); i >= 0) m_concepto->setCurrentIndex(i);
    elegirAmbiente(c.ambiente);
}

void ArcaScreen::mostrar(const std::optional<ArcaConfiguracionModel>& configuracion) {
    cargar(configuracion);
    m_configuracion = configuracion;
    const bool existe = configuracion.has_value();
    const bool certificado = existe && configuracion->tieneCertificado;
    // Each step opens the next. Without a configuration only step 1 is enabled; a saved one marks
    // it done and enables step 2; a loaded certificate marks step 2 done and enables step 3, which
    // counts as done while invoicing is active. Step 1 stays enabled throughout, so the data can
    // be edited at any stage.
    m_pasos[0]->setEstado(existe, true);
    m_pasos[1]->setEstado(certificado, existe);
    m_pasos[2]->setEstado(existe && configuracion->activo, certificado);

    m_certificadoCargado->setVisible(certificado);
    if (certificado) m_certificadoCargado->setText(arca_textos::certificadoCargado(configuracion->certificadoVence));
    // Follows the saved environment, not the segment picked in the form: choosing production
    // changes these instructions only after a save and its reload.
    m_instrucciones->setProduccion(existe && configuracion->ambiente == AmbienteArca::kProduccion);
    m_pedido->setText(existe && configuracion->tieneClave ? QStringLiteral("Generar otro pedido")
                                                          : QStringLiteral("Generar pedido de certificado"));
    const bool activo = existe && configuracion->activo;
    {
        // Copying the stored value into the switch must not emit toggled as if someone had
        // operated it.
        const QSignalBlocker bloqueo(m_interruptor);
        m_interruptor->setChecked(activo);
    }
    m_detalleInterruptor->setText(
        arca_textos::detalleDelInterruptor(activo, existe ? configuracion->ambiente : AmbienteArca::kHomologacion));
    // Runs after m_configuracion is assigned, since the upload button depends on its tieneClave.
    actualizarControles();
}

void ArcaScreen::actualizarControles() {
    const bool libre = !ocupado();
    m_guardar->setEnabled(libre);
    m_pedido->setEnabled(libre);
    // Uploading needs a stored key besides a free page. subirCertificado repeats the check because
    // it is public and can be called without the button.
    m_cargar->setEnabled(libre && m_configuracion && m_configuracion->tieneClave);
    m_probar->setEnabled(libre);
    m_interruptor->setEnabled(libre);
}

// The page watches only the first of these providers; arcaEstadoProvider is invalidated with it so
// that its readers do not keep a state from before the change.
void ArcaScreen::refrescar() {
    m_ref.invalidate(arcaConfiguracionProvider);
    m_ref.invalidate(arcaEstadoProvider);
}

template <typename T, typename V>
void ArcaScreen::hacer(QCoro::Task<T>&& accion, std::optional<QString> exito, V&& alValor) {
    // The captured result of marcarOcupado is not used in the body; holding it ties the busy mark
    // to the life of this callback. The page is thus still busy while alValor runs, and an action
    // started from there would return at its ocupado check. A failure skips alValor, so nothing is
    // reloaded.
    alTerminar(
        std::move(accion),
        [this, ocupado = marcarOcupado(), exito = std::move(exito),
         alValor = std::forward<V>(alValor)](T valor) mutable {
            if (exito) mostrarSnack(*exito);
            alValor(std::move(valor));
        },
        [this](const std::exception_ptr& error) { mostrarSnack(mensajeDeFalloDeSolicitud(error)); });
}

ArcaConfiguracionValores ArcaScreen::valoresDelFormulario(std::optional<bool> activo) const {
    ArcaConfiguracionValores v = ArcaConfiguracionValores::desdeFormulario(
        m_cuit->text(), m_razonSocial->text(), m_condicionElegida, m_puntoVenta->text(), m_conceptoElegido,
        m_ambienteElegido, m_domicilio->text(), m_ingresosBrutos->text(), m_inicio->text(), activo);
    // Replaces the start date that desdeFormulario took from the raw field. inicioParaEnviar also
    // receives the stored text and what was shown for it, which is what tells an untouched field
    // from an edited one.
    v.inicioActividades = arca_textos::inicioParaEnviar(m_inicio->text(), m_inicioMostrado, m_inicioGuardado);
    return v;
}

void ArcaScreen::guardar(std::optional<bool> activo) {
    if (ocupado()) return;
    // Three cases: no flag saves the data alone, true and false also switch invoicing on or off,
    // and each has its own message.
    const QString exito = !activo   ? QStringLiteral("Datos guardados")
                          : *activo ? QStringLiteral("Factura electrónica activada")
                                    : QStringLiteral("Factura electrónica desactivada");
    // The form is read here, while the lambda is being built, so typing during the request does
    // not alter what is sent.
    auto tarea = conRepositorio<ArcaConfiguracionModel>(
        m_ref.read(arcaRepositoryProvider),
        [valores = valoresDelFormulario(activo)](const ArcaRepository& r) { return r.guardar(valores); });
    // The returned configuration is ignored: the page is redrawn from the provider's reload, the
    // same path as at start-up.
    hacer(std::move(tarea), exito, [this](const ArcaConfiguracionModel&) { refrescar(); });
}

void ArcaScreen::probar() {
    if (ocupado()) return;
    auto tarea = conRepositorio<ArcaPruebaResultado>(m_ref.read(arcaRepositoryProvider),
                                                     [](const ArcaRepository& r) { return r.probar(); });
    // A request that completes with ok = false is still a success for hacer: its explanation goes
    // into the message line in the error role. A request that throws shows a snack bar instead and
    // leaves the previous message and m_pruebaOk as they were. Nothing is refreshed, as the form
    // and steps do not depend on the result.
    hacer(std::move(tarea), std::nullopt, [this](const ArcaPruebaResultado& r) {
        m_pruebaOk = r.ok;
        m_mensajePrueba->setText(arca_textos::mensajeDePrueba(r));
        AppTheme::aplicarRol(m_mensajePrueba, r.ok ? AppTheme::Rol::textoDeExito : AppTheme::Rol::textoDeError);
        m_mensajePrueba->show();
    });
}

void ArcaScreen::generarPedido() {
    if (ocupado()) return;
    // Confirmation is asked only when there is a certificate to lose. Without one, even if an
    // earlier request exists, the new request goes out at once.
    if (!m_configuracion || !m_configuracion->tieneCertificado) {
        pedirCertificado();
        return;
    }
    DialogHost* host = dialogos();
    if (!host) return;
    auto* card = new DialogCard;
    card->setObjectName(QStringLiteral("confirmarPedido"));
    card->setTitle(QStringLiteral("¿Generar un pedido nuevo?"));
    card->body()->addWidget(parrafo(QStringLiteral("El certificado que ya cargaste deja de servir y la factura "
                                                   "electrónica se desactiva hasta que subas el nuevo."),
                                    AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoPrincipal, card));
    card->addAction(QStringLiteral("Volver"), QVariant(false))->setObjectName(QStringLiteral("volver"));
    card->addAction(QStringLiteral("Generar"), QVariant(true))->setObjectName(QStringLiteral("generar"));
    alTerminar(host->mostrarPara<bool>(card), [this](std::optional<bool> si) {
        // Closing the dialog without an answer gives an empty optional, which counts the same as
        // "Volver": no request is made.
        if (si && *si) pedirCertificado();
    });
}

void ArcaScreen::pedirCertificado() {
    auto tarea = conRepositorio<ArcaPedidoCertificado>(m_ref.read(arcaRepositoryProvider),
                                                       [](const ArcaRepository& r) { return r.pedidoCertificado(); });
    hacer(std::move(tarea), std::nullopt, [this](const ArcaPedidoCertificado& pedido) {
        // Comes before the host check so that the page reloads even when there is nowhere to show
        // the dialog. The reload is what brings a new tieneClave, and with it the button's label
        // and the upload button's state.
        refrescar();
        DialogHost* host = dialogos();
        if (!host) return;
        auto* dialogo = new PedidoDialog(pedido.csr, pedido.archivo, m_ref.read(portapapelesProvider),
                                         m_ref.read(dialogosDeArchivoProvider));
        ::lanzar(host->mostrar(dialogo), QStringLiteral("ArcaScreen"));
    });
}

void ArcaScreen::subirCertificado() {
    if (ocupado() || !m_configuracion || !m_configuracion->tieneClave) return;
    DialogHost* host = dialogos();
    if (!host) return;
    auto* card = new CertificadoDialog(m_ref.read(dialogosDeArchivoProvider));
    alTerminar(host->mostrarPara<QString>(card), [this](const std::optional<QString>& texto) {
        // ocupado is checked again because another action may have started while the dialog was
        // open. Blank text is treated like a cancelled dialog; trimming serves only this test, and
        // the text is sent as it was entered.
        if (!texto || texto->trimmed().isEmpty() || ocupado()) return;
        auto tarea = conRepositorio<ArcaConfiguracionModel>(
            m_ref.read(arcaRepositoryProvider),
            [certificado = *texto](const ArcaRepository& r) { return r.subirCertificado(certificado); });
        hacer(std::move(tarea), QStringLiteral("Certificado cargado"),
              [this](const ArcaConfiguracionModel&) { refrescar(); });
    });
}
