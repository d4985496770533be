/*
 * Builds the editing page for one consultation and turns what was typed into the JSON body that
 * the repository sends. The constructor lays out the controls, then copies a stored consultation
 * into them, then settles the numbering of the prescription lines. Typed text stays in its field
 * until cuerpo() reads it, while the body score, the next check-up and the list of lines are kept
 * in m_condicion, m_proximo and m_receta beside the controls that show them. guardar() is the way
 * out: it checks the reason, has leerNumeros() judge the number fields, and only then builds the
 * body and starts the write.
 */
#include "screens/veterinaria/consulta_form_screen.h"

#include "core/formato/dinero.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/campos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;
using Teclado = CampoTexto::Teclado;

constexpr int kAnchoDelFormulario = 820;
constexpr int kCondicionMinima = 1;
constexpr int kCondicionMaxima = 9;
// 86400 seconds, typed qint64 to suit QDateTime::addSecs().
constexpr qint64 kSegundosDeUnDia = 24 * 3600;

// Makes a field from a full set of options. Calls with three arguments land here; the overload
// below needs at least four, so the two cannot be confused.
CampoTexto* campoDeConsulta(const char* nombre, CampoTexto::Opciones o, QWidget* padre) {
    auto* c = new CampoTexto(std::move(o), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// Shorthand for plain text fields: options not named here keep their defaults.
CampoTexto* campoDeConsulta(const char* nombre, const QString& etiqueta, int lineas, QWidget* padre,
                            const QString& ayuda = QString()) {
    return campoDeConsulta(nombre, {.etiqueta = etiqueta, .ayuda = ayuda, .lineas = lineas}, padre);
}

// The keyboard kind and the suffix do not decide whether the text is a number; leerNumeros() does
// that when saving.
CampoTexto* campoNumerico(const char* nombre, const QString& etiqueta, Teclado teclado, const QString& sufijo,
                          QWidget* padre) {
    return campoDeConsulta(nombre, {.etiqueta = etiqueta, .teclado = teclado, .sufijo = sufijo}, padre);
}

QLabel* tituloDeSeccion(const QString& texto, QWidget* padre, const char* nombre = nullptr) {
    return etiquetaDeTema(texto, AppFonts::estilo(Texto::encabezado), R::titulo, padre, nombre);
}

// An absent text becomes an empty field, and a field left empty goes back as null.
QString textoOpcional(const std::optional<QString>& t) { return t.value_or(QString()); }

}  // namespace

// ---- ItemReceta -----------------------------------------------------------------------------------------------

ItemReceta::ItemReceta(const std::optional<RecetaItemModel>& item, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("itemReceta"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::m, Espacio::m, Espacio::s, 0);
    fila->setSpacing(Espacio::s);
    auto* col = columnaSinMargenes();
    // The 1 in the label holds only until the screen calls setNumero(), which renumerar() does as
    // soon as the line is in the list.
    m_medicamento = campoDeConsulta("medicamento", QStringLiteral("Medicamento 1"), 1, this);
    m_dosis = campoDeConsulta("dosis", QStringLiteral("Dosis"), 1, this);
    m_frecuencia = campoDeConsulta("frecuencia", QStringLiteral("Cada cuánto"), 1, this);
    m_duracion = campoDeConsulta("duracion", QStringLiteral("Durante"), 1, this);
    m_indicaciones = campoDeConsulta("indicaciones", QStringLiteral("Indicaciones"), 1, this);
    col->addWidget(m_medicamento);
    col->addWidget(new ParDeCampos(m_dosis, m_frecuencia, this));
    col->addWidget(new ParDeCampos(m_duracion, m_indicaciones, this));
    fila->addLayout(col, 1);

    m_quitar = new QToolButton(this);
    m_quitar->setObjectName(QStringLiteral("quitar"));
    m_quitar->setToolTip(QStringLiteral("Quitar"));
    m_quitar->setAccessibleName(QStringLiteral("Quitar"));
    m_quitar->setAutoRaise(true);
    m_quitar->setCursor(Qt::PointingHandCursor);
    m_quitar->setIcon(iconoMaterial(QStringLiteral("close"), AppTheme::color(this, C::textoSecundario)));
    m_quitar->setIconSize(QSize(22, 22));
    // The click is passed on as the line's own signal. The line does not remove itself, because
    // the screen also has to take it out of its list and number the rest again.
    connect(m_quitar, &QToolButton::clicked, this, &ItemReceta::quitar);
    fila->addWidget(m_quitar, 0, Qt::AlignTop);

    if (item) {
        m_medicamento->setText(item->medicamento);
        m_dosis->setText(textoOpcional(item->dosis));
        m_frecuencia->setText(textoOpcional(item->frecuencia));
        m_duracion->setText(textoOpcional(item->duracion));
        m_indicaciones->setText(textoOpcional(item->indicaciones));
    }
}

void ItemReceta::setNumero(int numero) { m_medicamento->setEtiqueta(QStringLiteral("Medicamento %1").arg(numero)); }

// Only the medicine decides: a line with a dose but a blank medicine counts as empty, and cuerpo()
// leaves it out.
bool ItemReceta::sinMedicamento() const { return m_medicamento->text().trimmed().isEmpty(); }

Json ItemReceta::toJson() const {
    Json j = Json::object();
    // This would be an empty string for a blank medicine, so cuerpo() asks sinMedicamento() before
    // it calls toJson().
    j["medicamento"] = m_medicamento->text().trimmed().toStdString();
    j["dosis"] = jsonONulo(textoONull(m_dosis->text()));
    j["frecuencia"] = jsonONulo(textoONull(m_frecuencia->text()));
    j["duracion"] = jsonONulo(textoONull(m_duracion->text()));
    j["indicaciones"] = jsonONulo(textoONull(m_indicaciones->text()));
    return j;
}

void ItemReceta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::color(this, C::borde), 1));
    p.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its path, so the rectangle is drawn half a pixel inside. In a
    // widget 200 wide the path runs from 0.5 to 199.5 and the stroke covers whole pixels without
    // being cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radio::tarjeta, Radio::tarjeta);
}

// ---- ConsultaFormScreen ---------------------------------------------------------------------------------------

ConsultaFormScreen::ConsultaFormScreen(MascotaModel mascota, std::optional<ConsultaModel> consulta, QWidget* parent)
    : PaginaDeFormulario(
          {.objectName = QStringLiteral("ConsultaFormScreen"),
           .titulo = consulta ? QStringLiteral("Editar consulta") : QStringLiteral("Consulta de ") + mascota.nombre,
           .anchoMaximo = kAnchoDelFormulario},
          parent),
      m_mascota(std::move(mascota)),
      m_consulta(std::move(consulta)) {
    // Must run first: the control pointers have no initial value, and llenar() writes through
    // them.
    construirColumna();
    if (m_consulta) llenar(*m_consulta);
    // Needed although agregarMedicamento() renumbers too: with no stored medicines that method has
    // not run, and this call is what settles the "Sin medicamentos recetados." message.
    renumerar();
}

void ConsultaFormScreen::construirColumna() {
    QWidget* cuerpo = contenido();
    QVBoxLayout* col = columna();
    // m_consulta is already set here, as the members are initialised before the constructor's body
    // runs. The note is for new consultations only; cuerpo() sends no date of attention.
    if (!esEdicion()) {
        auto* nota = etiquetaDeTema(
            QStringLiteral("La fecha y la hora quedan registradas al guardar, con la hora de Argentina."),
            AppFonts::estilo(Texto::cuerpo), R::textoSecundario, cuerpo, "notaFecha");
        nota->setWordWrap(true);
        col->addWidget(nota);
        col->addSpacing(Espacio::m);
    }
    // The asterisk marks the one field that guardar() refuses to leave blank.
    m_motivo = campoDeConsulta("motivo", QStringLiteral("Motivo de la consulta *"), 1, cuerpo);
    m_anamnesis = campoDeConsulta("anamnesis", QStringLiteral("Anamnesis"), 3, cuerpo,
                                  QStringLiteral("Qué cuenta el dueño: síntomas, desde cuándo, cambios"));
    col->addWidget(m_motivo);
    col->addWidget(m_anamnesis);
    col->addWidget(construirExamen(cuerpo));

    col->addWidget(tituloDeSeccion(QStringLiteral("Diagnóstico y tratamiento"), cuerpo));
    col->addSpacing(Espacio::m);
    m_diagnostico = campoDeConsulta("diagnostico", QStringLiteral("Diagnóstico"), 2, cuerpo);
    m_tratamiento = campoDeConsulta("tratamiento", QStringLiteral("Tratamiento e indicaciones"), 3, cuerpo);
    col->addWidget(m_diagnostico);
    col->addWidget(m_tratamiento);
    col->addWidget(construirReceta(cuerpo));

    // The time comes from the provider, not from the system clock directly. One day is taken off
    // for the first date of the field: at 15:00 on 10 March, the first date is 9 March.
    const QDateTime ahora = m_ref.read(relojProvider).nowLocal();
    // A change in the field goes through setProximoControl(), so m_proximo, the value that is
    // sent, follows what the user picks.
    m_campoProximoControl = new CampoFecha({.etiqueta = QStringLiteral("Próximo control"),
                                            .valor = std::nullopt,
                                            .alCambiar = [this](std::optional<QDate> d) { setProximoControl(d); },
                                            .primeraFecha = ahora.addSecs(-kSegundosDeUnDia).date(),
                                            .ultimaFecha = std::nullopt},
                                           cuerpo);
    m_campoProximoControl->setObjectName(QStringLiteral("proximoControl"));
    col->addWidget(m_campoProximoControl);
    m_observaciones = campoDeConsulta("observaciones", QStringLiteral("Observaciones"), 2, cuerpo);
    col->addWidget(m_observaciones);

    m_guardar = agregarBotonPrincipal(
        QStringLiteral("Guardar consulta"), [this] { guardar(); }, Espera::guardando);
}

// Weight and temperature get the decimal keyboard and the two frequencies the whole-number one,
// matching how leerNumeros() and cuerpo() read them.
QWidget* ConsultaFormScreen::construirExamen(QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* col = columnaSinMargenes(w);
    col->addWidget(tituloDeSeccion(QStringLiteral("Examen físico"), w));
    col->addSpacing(Espacio::m);
    m_peso = campoNumerico("peso", QStringLiteral("Peso"), Teclado::decimal, QStringLiteral("kg"), w);
    m_temperatura =
        campoNumerico("temperatura", QStringLiteral("Temperatura"), Teclado::decimal, QStringLiteral("°C"), w);
    m_fc = campoNumerico("frecuenciaCardiaca", QStringLiteral("Frecuencia cardíaca"), Teclado::number,
                         QStringLiteral("lpm"), w);
    m_fr = campoNumerico("frecuenciaRespiratoria", QStringLiteral("Frecuencia respiratoria"), Teclado::number,
                         QStringLiteral("rpm"), w);
    m_mucosas = campoDeConsulta("mucosas", QStringLiteral("Mucosas"), 1, w, QStringLiteral("Ej.: rosadas, pálidas"));
    m_hidratacion = campoDeConsulta("hidratacion", QStringLiteral("Hidratación"), 1, w,
                                    QStringLiteral("Ej.: normal, deshidratación leve"));
    col->addWidget(new ParDeCampos(m_peso, m_temperatura, w));
    col->addWidget(new ParDeCampos(m_fc, m_fr, w));
    col->addWidget(new ParDeCampos(m_mucosas, m_hidratacion, w));
    col->addWidget(construirCondicion(w));
    m_examen = campoDeConsulta("examen", QStringLiteral("Hallazgos del examen"), 3, w);
    col->addWidget(m_examen);
    return w;
}

QWidget* ConsultaFormScreen::construirCondicion(QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* col = new QVBoxLayout(w);
    // The drop-down and its help text stand among text fields, so the block takes the room below
    // from CampoTexto.
    col->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    col->setSpacing(Espacio::xs);
    m_selectorCondicion = new CampoDesplegable(QStringLiteral("Condición corporal (1 a 9)"), w);
    m_selectorCondicion->setObjectName(QStringLiteral("condicion"));
    // The invalid QVariant stands for "no score". The numbered entries carry a qint64, the same
    // type that llenar() searches for.
    m_selectorCondicion->addItem(QStringLiteral("Sin cargar"), QVariant());
    for (int i = kCondicionMinima; i <= kCondicionMaxima; ++i)
        m_selectorCondicion->addItem(QString::number(i), qint64(i));
    // activated comes only from a choice by the user, not from setCurrentIndex(), so filling the
    // form does not pass through here.
    connect(m_selectorCondicion, &QComboBox::activated, this, [this](int i) {
        // The score is read from the entry's data, not from its position: llenar() may append an
        // entry whose position says nothing about its score. Picking "5" stores 5; picking "Sin
        // cargar" stores nothing, which is sent as null.
        const QVariant v = m_selectorCondicion->itemData(i);
        m_condicion = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    });
    col->addWidget(m_selectorCondicion);
    auto* ayuda = etiquetaDeTema(QStringLiteral("1 muy delgado · 5 ideal · 9 obeso"), AppFonts::estilo(Texto::pequeno),
                                 R::textoSecundario, w, "ayudaCondicion");
    ayuda->setContentsMargins(MarcoDeCampo::kRellenoIzq, 0, 0, 0);
    col->addWidget(ayuda);
    return w;
}

// Stacks the heading with its button, the message for an empty prescription, and a layout of its
// own for the lines, so new lines always land below the other two.
QWidget* ConsultaFormScreen::construirReceta(QWidget* padre) {
    auto* w = new QWidget(padre);
    w->setObjectName(QStringLiteral("bloqueReceta"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    col->setSpacing(Espacio::m);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(0, 0, 0, 0);
    cabecera->addWidget(tituloDeSeccion(QStringLiteral("Receta"), w));
    cabecera->addStretch(1);
    QPushButton* agregar = botonDeVariante(QStringLiteral("Agregar medicamento"), "texto", "agregarMedicamento", w);
    agregar->setIcon(iconoMaterial(QStringLiteral("add"), AppTheme::color(w, C::primario), 18));
    agregar->setIconSize(QSize(18, 18));
    // The lambda drops the bool that clicked carries and lets agregarMedicamento() use its
    // default, an empty line.
    connect(agregar, &QPushButton::clicked, this, [this] { agregarMedicamento(); });
    cabecera->addWidget(agregar);
    col->addLayout(cabecera);
    m_sinMedicamentos = etiquetaDeTema(QStringLiteral("Sin medicamentos recetados."), AppFonts::estilo(Texto::cuerpo),
                                       R::textoSecundario, w, "sinMedicamentos");
    col->addWidget(m_sinMedicamentos);
    // Made without a widget because it is nested in the block's layout; agregarMedicamento() gives
    // the lines their parent explicitly.
    m_lineas = columnaSinMargenes(nullptr, Espacio::m);
    col->addLayout(m_lineas);
    return w;
}

// Copies a stored consultation into the controls. An absent number leaves its field blank, which
// cuerpo() turns back into null, so saving without touching it changes nothing there.
void ConsultaFormScreen::llenar(const ConsultaModel& c) {
    m_motivo->setText(c.motivo);
    m_anamnesis->setText(textoOpcional(c.anamnesis));
    if (c.pesoKg) m_peso->setText(numeroAr(*c.pesoKg));
    if (c.temperatura) m_temperatura->setText(numeroAr(*c.temperatura));
    if (c.frecuenciaCardiaca) m_fc->setText(QString::number(*c.frecuenciaCardiaca));
    if (c.frecuenciaRespiratoria) m_fr->setText(QString::number(*c.frecuenciaRespiratoria));
    m_mucosas->setText(textoOpcional(c.mucosas));
    m_hidratacion->setText(textoOpcional(c.hidratacion));
    m_examen->setText(textoOpcional(c.examen));
    m_diagnostico->setText(textoOpcional(c.diagnostico));
    m_tratamiento->setText(textoOpcional(c.tratamiento));
    m_observaciones->setText(textoOpcional(c.observaciones));
    // Only the day is kept, and a date that is not valid is treated like none.
    if (c.proximoControl && c.proximoControl->isValid()) setProximoControl(c.proximoControl->date());
    for (const RecetaItemModel& item : c.receta) agregarMedicamento(item);

    // A stored score outside 1 to 9 is shown as it is and sent back unchanged unless another entry is picked.
    m_condicion = c.condicionCorporal;
    // Without a score the drop-down stays as construirCondicion() left it.
    if (!m_condicion) return;
    // findData() gives -1 for a score outside the list. A stored 12 is then appended after the ten
    // entries built earlier, at index 11 - 1 = 10, and selected there.
    int indice = m_selectorCondicion->findData(*m_condicion);
    if (indice < 0) {
        m_selectorCondicion->addItem(QString::number(*m_condicion), *m_condicion);
        indice = m_selectorCondicion->count() - 1;
    }
    m_selectorCondicion->setCurrentIndex(indice);
}

// Appends a line, filled or empty, to the layout and to m_receta alike, so the order on the page
// is the order sent. The block widget, reached as the parent of the message label, owns the line;
// m_receta only points to it.
ItemReceta* ConsultaFormScreen::agregarMedicamento(const std::optional<RecetaItemModel>& item) {
    auto* linea = new ItemReceta(item, m_sinMedicamentos->parentWidget());
    connect(linea, &ItemReceta::quitar, this, [this, linea] { quitarMedicamento(linea); });
    m_lineas->addWidget(linea);
    m_receta << linea;
    renumerar();
    return linea;
}

void ConsultaFormScreen::quitarMedicamento(ItemReceta* item) {
    // An item that is not in the list, or was already taken out, ends here, so a second call for
    // the same line cannot delete it twice.
    if (!m_receta.removeOne(item)) return;
    m_lineas->removeWidget(item);
    // Leaving the layout does not hide a widget, so it would stay painted until it is deleted.
    item->hide();
    // This usually runs inside the click of a button that belongs to the item. Deleting at once
    // would destroy the sender in the middle of its own signal, so it waits for the event loop.
    item->deleteLater();
    renumerar();
}

// Numbers follow the position in the list: with the second of three lines removed, "Medicamento 3"
// becomes "Medicamento 2". It has to run after each change to m_receta.
void ConsultaFormScreen::renumerar() {
    for (qsizetype i = 0; i < m_receta.size(); ++i) m_receta[i]->setNumero(int(i) + 1);
    m_sinMedicamentos->setVisible(m_receta.isEmpty());
}

// Sets the value that is sent and the one that is shown together; changing just one would let them
// drift apart.
void ConsultaFormScreen::setProximoControl(std::optional<QDate> fecha) {
    m_proximo = fecha;
    m_campoProximoControl->setValor(fecha);
}

bool ConsultaFormScreen::leerNumeros() {
    // Blank is null; a text that is not a number is marked rather than sent as null.
    auto leer = [](CampoTexto* campo, bool entero) {
        const QString t = campo->text();
        const bool legible =
            t.trimmed().isEmpty() || (entero ? enteroONull(t).has_value() : numeroONull(t).has_value());
        // A readable field gets an empty error text, which removes the mark of an earlier attempt.
        campo->setErrorText(legible ? QString() : entero ? kEnteroIlegible : kNumeroIlegible);
        return legible;
    };
    // All four are read before the results are combined. Calling leer() inside the && chain would
    // stop at the first bad field and leave later ones unmarked.
    const bool peso = leer(m_peso, false);
    const bool temperatura = leer(m_temperatura, false);
    const bool fc = leer(m_fc, true);
    const bool fr = leer(m_fr, true);
    return peso && temperatura && fc && fr;
}

// Call it after leerNumeros() has returned true: here an unreadable number becomes null just like
// a blank one, and nothing would tell them apart.
Json ConsultaFormScreen::cuerpo() const {
    Json b = Json::object();
    b["motivo"] = m_motivo->text().trimmed().toStdString();
    b["anamnesis"] = jsonONulo(textoONull(m_anamnesis->text()));
    b["peso_kg"] = jsonONulo(numeroONull(m_peso->text()));
    b["temperatura"] = jsonONulo(numeroONull(m_temperatura->text()));
    b["frecuencia_cardiaca"] = jsonONulo(enteroONull(m_fc->text()));
    b["frecuencia_respiratoria"] = jsonONulo(enteroONull(m_fr->text()));
    // Taken from the member and not from the drop-down, so a score outside the list goes back as
    // it came.
    b["condicion_corporal"] = jsonONulo(m_condicion);
    b["mucosas"] = jsonONulo(textoONull(m_mucosas->text()));
    b["hidratacion"] = jsonONulo(textoONull(m_hidratacion->text()));
    b["examen"] = jsonONulo(textoONull(m_examen->text()));
    b["diagnostico"] = jsonONulo(textoONull(m_diagnostico->text()));
    b["tratamiento"] = jsonONulo(textoONull(m_tratamiento->text()));
    b["observaciones"] = jsonONulo(textoONull(m_observaciones->text()));
    b["proximo_control"] = jsonONulo(fechaApi(m_proximo));
    Json receta = Json::array();
    // Lines without a medicine are dropped without a message and the rest keep their order: of
    // three lines with the second blank, two are sent. With no lines left the key holds an empty
    // array, not null.
    for (const ItemReceta* item : m_receta)
        if (!item->sinMedicamento()) receta.push_back(item->toJson());
    b["receta"] = std::move(receta);
    return b;
}

void ConsultaFormScreen::guardar() {
    // A second press while a write is under way does nothing, so the same consultation is not sent
    // twice.
    if (ocupado()) return;
    // A reason of spaces alone counts as missing, since cuerpo() trims it the same way.
    if (m_motivo->text().trimmed().isEmpty()) {
        mostrarSnack(QStringLiteral("Falta el motivo de la consulta."));
        return;
    }
    if (!numerosLegibles(leerNumeros())) return;
    const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
    // Copied so that the reload function below holds the id itself and does not depend on this
    // page.
    const QString mascotaId = m_mascota.id;
    // A stored consultation is updated under its own id; otherwise a new one is created under the
    // pet.
    auto escritura =
        m_consulta ? repo.actualizarConsulta(m_consulta->id, cuerpo()) : repo.crearConsulta(mascotaId, cuerpo());
    // The reload function invalidates this pet's list of consultations, so that it is fetched
    // again with the saved one. The failure function only shows a message.
    guardarYCerrar(this, m_ref, std::move(escritura),
                   {.recargar = [mascotaId](ProviderContainer& c) { c.invalidate(consultasProvider(mascotaId)); },
                    .devuelveElRegistro = true},
                   [this](const std::exception_ptr& error) { mostrarSnack(mensajeDeFalloDeSolicitud(error)); });
}
