/*
 * Implements the pet form as a controller that holds the values being edited and a widget that
 * shows them. The controller is filled from a stored pet, the widget copies its values into the
 * controls, each user change is written straight back, and toJson() builds the body from the
 * controller alone. The widget works through the controller pointer it is given, so the controller
 * must outlive it. Numbers stay as text until the body is built, which is why leerNumeros() should
 * have accepted them before toJson() is called.
 */
#include "screens/veterinaria/campos_de_mascota.h"

#include "core/formato/dinero.h"
#include "core/state/widget_ref.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/disposicion.h"
#include "models/mascota_textos.h"
#include "providers/base/plataforma_providers.h"
#include "screens/veterinaria/campos.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

using Teclado = CampoTexto::Teclado;

// A date as the form edits it: the stored value's own calendar fields, never moved to another zone (a UTC
// midnight stays on its day).
std::optional<QDate> fechaDeFormulario(const std::optional<QDateTime>& valor) {
    if (!valor || !valor->isValid()) return std::nullopt;
    // Converting to local time first could change the day: midnight UTC on 1 May is still 30 April
    // in a zone three hours behind.
    return valor->date();
}

QString numeroDeFormulario(const std::optional<double>& valor) { return valor ? numeroAr(*valor) : QString(); }

// numeroONull() gives none both for a blank text and for an unreadable one. Blank is accepted here
// because the measure is optional, so only a text such as "abc" counts as illegible.
bool numeroLegible(const QString& texto) { return texto.trimmed().isEmpty() || numeroONull(texto).has_value(); }

// The item holding `valor`, added with its own text when the list has none (a stored value outside the list is
// shown and kept).
void elegirDato(CampoDesplegable* lista, const QVariant& valor, const QString& textoSiFalta) {
    int i = lista->findData(valor);
    // findData() returns -1 when nothing matches. The new item goes to the end, so a species
    // outside the seven listed ones lands at index 7 and is selected there.
    if (i < 0) {
        lista->addItem(textoSiFalta, valor);
        i = lista->count() - 1;
    }
    lista->setCurrentIndex(i);
}

}  // namespace

// ---- FormMascotaController ------------------------------------------------------------------------------------

FormMascotaController::FormMascotaController(const std::optional<MascotaModel>& mascota) {
    // For a new pet the members keep the values they are declared with.
    if (!mascota) return;
    const MascotaModel& m = *mascota;
    nombre = m.nombre;
    especie = m.especie;
    // Absent texts become empty strings because the text fields edit plain strings.
    raza = m.raza.value_or(QString());
    // Stays optional, like `castrado` below, so that "not recorded" remains distinct from a real
    // answer.
    sexo = m.sexo;
    fechaNacimiento = fechaDeFormulario(m.fechaNacimiento);
    nacimientoAproximado = m.nacimientoAproximado;
    pelaje = m.pelaje.value_or(QString());
    // Held as text so that whatever is half typed survives until it is checked.
    peso = numeroDeFormulario(m.pesoKg);
    altura = numeroDeFormulario(m.alturaCm);
    castrado = m.castrado;
    microchip = m.microchip.value_or(QString());
    senasParticulares = m.senasParticulares.value_or(QString());
    alimentacion = m.alimentacion.value_or(QString());
    observaciones = m.observaciones.value_or(QString());
    fallecidaAt = fechaDeFormulario(m.fallecidaAt);
    alergias = m.alergias.value_or(QString());
    enfermedadesCronicas = m.enfermedadesCronicas.value_or(QString());
}

// The name is the only value required here. It is trimmed as in toJson(), so a name made of spaces
// does not pass.
bool FormMascotaController::valido() const { return !nombre.trimmed().isEmpty(); }
bool FormMascotaController::pesoLegible() const { return numeroLegible(peso); }
bool FormMascotaController::alturaLegible() const { return numeroLegible(altura); }

// Builds the whole body from the current values, writing null for what is absent. `conClinica` is
// the caller's choice on each call and is not taken from the form's own flag, so the two have to
// be kept in agreement.
Json FormMascotaController::toJson(bool conClinica) const {
    Json b = Json::object();
    b["nombre"] = nombre.trimmed().toStdString();
    b["especie"] = especie.toStdString();
    b["raza"] = jsonONulo(textoONull(raza));
    b["sexo"] = jsonONulo(sexo);
    b["fecha_nacimiento"] = jsonONulo(fechaApi(fechaNacimiento));
    b["nacimiento_aproximado"] = nacimientoAproximado;
    b["pelaje"] = jsonONulo(textoONull(pelaje));
    // An unreadable number becomes null just as a blank one does: "4,5" is sent as 4.5, but "4,5
    // kg" would be sent as null without any error. pesoLegible() and alturaLegible() are what tell
    // the cases apart.
    b["peso_kg"] = jsonONulo(numeroONull(peso));
    b["altura_cm"] = jsonONulo(numeroONull(altura));
    // Written out because jsonONulo() has no overload for bool. Yes, no and not recorded become
    // true, false and null.
    b["castrado"] = castrado ? Json(*castrado) : Json(nullptr);
    b["microchip"] = jsonONulo(textoONull(microchip));
    b["senas_particulares"] = jsonONulo(textoONull(senasParticulares));
    b["alimentacion"] = jsonONulo(textoONull(alimentacion));
    b["observaciones"] = jsonONulo(textoONull(observaciones));
    b["fallecida_at"] = jsonONulo(fechaApi(fallecidaAt));
    // Without the clinical part these two keys are left out rather than set to null, so the body
    // says nothing about them even when the controller holds text.
    if (conClinica) {
        b["alergias"] = jsonONulo(textoONull(alergias));
        b["enfermedades_cronicas"] = jsonONulo(textoONull(enfermedadesCronicas));
    }
    return b;
}

const QList<QPair<QString, QString>>& FormMascotaController::especies() {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid. Each pair is the code that gets stored and the label shown for it, in
    // the order of the drop-down.
    static const QList<QPair<QString, QString>> lista = [] {
        QList<QPair<QString, QString>> l;
        for (const char* codigo : {"perro", "gato", "ave", "conejo", "roedor", "reptil", "otro"}) {
            const QString c = QString::fromLatin1(codigo);
            l.append({c, etiquetaEspecie(c)});
        }
        return l;
    }();
    return lista;
}

// ---- FormMascota ----------------------------------------------------------------------------------------------

FormMascota::FormMascota(FormMascotaController* controller, bool conClinica, bool mostrarFallecimiento, QWidget* parent)
    : QWidget(parent), m_c(controller), m_conClinica(conClinica) {
    setObjectName(QStringLiteral("FormMascota"));
    auto* col = columnaSinMargenes(this);
    construirIdentidad(col);
    construirCuerpo(col);
    construirNotas(col, mostrarFallecimiento);
    // Must follow construirNotas(), which creates the two clinical fields this call shows or
    // hides.
    setConClinica(conClinica);
}

// Creates a text field bound to one string of the controller. `valor` is a pointer to member that
// picks the string, and `destino` is the form's own pointer, filled in here. The field is not
// placed in a layout: the caller adds it to the column or to a ParDeCampos.
CampoTexto* FormMascota::campo(const char* nombre, CampoTexto*& destino, QString FormMascotaController::*valor,
                               const QString& etiqueta, const QString& ayuda, int lineas) {
    destino = new CampoTexto({.etiqueta = etiqueta, .ayuda = ayuda, .lineas = lineas}, this);
    destino->setObjectName(QString::fromLatin1(nombre));
    // The text is set before connecting, so the initial fill is not written back to the
    // controller.
    destino->setText(m_c->*valor);
    // The lambda outlives this call, so it captures a copy of the pointer and not the reference
    // parameter.
    CampoTexto* c = destino;
    connect(c, &CampoTexto::textChanged, this, [this, c, valor] { m_c->*valor = c->text(); });
    return c;
}

// Returns the frame, which is what goes into the layout; the drop-down inside it comes back
// through `destino`, still empty, for the caller to fill.
QWidget* FormMascota::desplegable(const char* nombre, CampoDesplegable*& destino, const QString& etiqueta) {
    // As high as a text field beside it, with the same space below.
    auto* w = new QWidget(this);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    destino = new CampoDesplegable(etiqueta, w);
    destino->setObjectName(QString::fromLatin1(nombre));
    col->addWidget(destino);
    return w;
}

// Today comes from the clock provider and not from the system directly, so the date limits follow
// whatever clock is provided. WidgetRef is built from a non-const widget, hence the cast in a
// const method.
QDate FormMascota::hoy() const {
    WidgetRef ref(const_cast<FormMascota*>(this));
    return ref.read(relojProvider).nowLocal().date();
}

void FormMascota::construirIdentidad(QVBoxLayout* col) {
    col->addWidget(campo("nombre", m_nombre, &FormMascotaController::nombre, QStringLiteral("Nombre de la mascota *")));

    QWidget* especie = desplegable("especie", m_especie, QStringLiteral("Animal *"));
    for (const auto& [codigo, etiqueta] : FormMascotaController::especies()) m_especie->addItem(etiqueta, codigo);
    elegirDato(m_especie, m_c->especie, etiquetaEspecie(m_c->especie));
    // activated fires only on a user's choice, so selecting the stored species above does not
    // write to the controller.
    connect(m_especie, &QComboBox::activated, this, [this](int i) {
        const QString codigo = m_especie->itemData(i).toString();
        m_c->especie = codigo.isEmpty() ? FormMascotaController::kEspeciePorDefecto : codigo;
    });
    campo("raza", m_raza, &FormMascotaController::raza, QStringLiteral("Raza"),
          QStringLiteral("Ej.: Golden retriever, mestizo"));
    col->addWidget(new ParDeCampos(especie, m_raza, this));

    QWidget* sexo = desplegable("sexo", m_sexo, QStringLiteral("Sexo"));
    m_sexo->addItem(QStringLiteral("Sin cargar"), QVariant());
    m_sexo->addItem(QStringLiteral("Macho"), QStringLiteral("macho"));
    m_sexo->addItem(QStringLiteral("Hembra"), QStringLiteral("hembra"));
    // A stored value other than the two codes is added as a third choice, with the code itself as
    // its label, instead of being lost.
    if (m_c->sexo)
        elegirDato(m_sexo, *m_c->sexo, *m_c->sexo);
    else
        m_sexo->setCurrentIndex(0);
    connect(m_sexo, &QComboBox::activated, this, [this](int i) {
        // "Sin cargar" carries an invalid QVariant, which is how it is told from a real code and
        // turned back into none.
        const QVariant v = m_sexo->itemData(i);
        m_c->sexo = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    });
    QWidget* castrado = desplegable("castrado", m_castrado, QStringLiteral("Castrado/a"));
    m_castrado->addItem(QStringLiteral("Sin cargar"), QVariant());
    m_castrado->addItem(QStringLiteral("Sí"), true);
    m_castrado->addItem(QStringLiteral("No"), false);
    // The indexes follow the order of the three items above: 0 not recorded, 1 yes, 2 no.
    // Reordering the items means changing this line too.
    m_castrado->setCurrentIndex(m_c->castrado ? (*m_c->castrado ? 1 : 2) : 0);
    connect(m_castrado, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_castrado->itemData(i);
        // Validity is checked first because toBool() on an invalid QVariant gives false, which
        // would turn "Sin cargar" into "No".
        m_c->castrado = v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
    });
    col->addWidget(new ParDeCampos(sexo, castrado, this));
}

void FormMascota::construirCuerpo(QVBoxLayout* col) {
    // No date after the day the form was drawn.
    const QDate ultima = hoy();
    m_nacimiento = new CampoFecha({.etiqueta = QStringLiteral("Fecha de nacimiento"),
                                   .valor = m_c->fechaNacimiento,
                                   .alCambiar =
                                       [this](std::optional<QDate> d) {
                                           // The controller gets the date for the body and the
                                           // field gets it for the screen; CampoFecha changes
                                           // neither by itself. Clearing passes none to both.
                                           m_c->fechaNacimiento = d;
                                           m_nacimiento->setValor(d);
                                       },
                                   .primeraFecha = std::nullopt,
                                   .ultimaFecha = ultima},
                                  this);
    m_nacimiento->setObjectName(QStringLiteral("fechaNacimiento"));
    auto* marco = new QWidget(this);
    auto* h = new QVBoxLayout(marco);
    h->setContentsMargins(0, Espacio::l, 0, CampoTexto::kEspacioDebajo);
    m_aproximado = new QCheckBox(QStringLiteral("La fecha es aproximada"), marco);
    m_aproximado->setObjectName(QStringLiteral("aproximado"));
    m_aproximado->setFont(AppFonts::estilo(Texto::lectura));
    m_aproximado->setCursor(Qt::PointingHandCursor);
    AppTheme::aplicarRol(m_aproximado, AppTheme::Rol::casilla);
    m_aproximado->setChecked(m_c->nacimientoAproximado);
    connect(m_aproximado, &QCheckBox::toggled, this, [this](bool si) { m_c->nacimientoAproximado = si; });
    h->addWidget(m_aproximado);
    col->addWidget(new ParDeCampos(m_nacimiento, marco, this));

    // Weight and height are built by hand because campo() has no parameters for the decimal
    // keyboard or the unit suffix.
    m_peso = new CampoTexto(
        {.etiqueta = QStringLiteral("Peso"), .teclado = Teclado::decimal, .sufijo = QStringLiteral("kg")}, this);
    m_peso->setObjectName(QStringLiteral("peso"));
    m_peso->setText(m_c->peso);
    // The raw text is stored on every keystroke, readable or not; leerNumeros() judges it later.
    connect(m_peso, &CampoTexto::textChanged, this, [this] { m_c->peso = m_peso->text(); });
    m_altura = new CampoTexto(
        {.etiqueta = QStringLiteral("Altura a la cruz"), .teclado = Teclado::decimal, .sufijo = QStringLiteral("cm")},
        this);
    m_altura->setObjectName(QStringLiteral("altura"));
    m_altura->setText(m_c->altura);
    connect(m_altura, &CampoTexto::textChanged, this, [this] { m_c->altura = m_altura->text(); });
    col->addWidget(new ParDeCampos(m_peso, m_altura, this));

    campo("pelaje", m_pelaje, &FormMascotaController::pelaje, QStringLiteral("Pelaje y color"),
          QStringLiteral("Ej.: dorado, pelo largo"));
    campo("microchip", m_microchip, &FormMascotaController::microchip, QStringLiteral("Microchip"));
    col->addWidget(new ParDeCampos(m_pelaje, m_microchip, this));
}

void FormMascota::construirNotas(QVBoxLayout* col, bool mostrarFallecimiento) {
    col->addWidget(campo("senas", m_senas, &FormMascotaController::senasParticulares,
                         QStringLiteral("Señas particulares"),
                         QStringLiteral("Manchas, cicatrices, lo que ayude a reconocerla")));
    col->addWidget(campo("alimentacion", m_alimentacion, &FormMascotaController::alimentacion,
                         QStringLiteral("Alimentación"), QStringLiteral("Qué come y cuánto")));
    // Both clinical fields are created whatever the flag says, so setConClinica() can switch them
    // at any time without rebuilding the form.
    col->addWidget(
        campo("alergias", m_alergias, &FormMascotaController::alergias, QStringLiteral("Alergias"), QString(), 2));
    col->addWidget(campo("enfermedadesCronicas", m_cronicas, &FormMascotaController::enfermedadesCronicas,
                         QStringLiteral("Enfermedades crónicas"), QString(), 2));
    col->addWidget(campo("observaciones", m_observaciones, &FormMascotaController::observaciones,
                         QStringLiteral("Observaciones"), QString(), 2));
    // Leaving the field out does not clear the value: a date of death already in the controller is
    // still sent by toJson().
    if (!mostrarFallecimiento) return;
    m_fallecimiento = new CampoFecha({.etiqueta = QStringLiteral("Fallecimiento"),
                                      .valor = m_c->fallecidaAt,
                                      .alCambiar =
                                          [this](std::optional<QDate> d) {
                                              m_c->fallecidaAt = d;
                                              m_fallecimiento->setValor(d);
                                          },
                                      .primeraFecha = std::nullopt,
                                      .ultimaFecha = hoy()},
                                     this);
    m_fallecimiento->setObjectName(QStringLiteral("fallecimiento"));
    col->addWidget(m_fallecimiento);
}

// Changes only what is visible. Text already typed stays in the controller and reappears when the
// fields are shown again.
void FormMascota::setConClinica(bool conClinica) {
    m_conClinica = conClinica;
    m_alergias->setVisible(conClinica);
    m_cronicas->setVisible(conClinica);
}

// Marks the unreadable measures and tells whether both can be sent. With "4,5" as weight and "abc"
// as height, only the height gets the message and the result is false.
bool FormMascota::leerNumeros() {
    // Both are evaluated before returning, so two bad fields are marked in one pass; joining the
    // calls with && would skip the second after a first failure.
    const bool peso = m_c->pesoLegible();
    const bool altura = m_c->alturaLegible();
    // An empty text is set when the number is readable, which removes the message left by an
    // earlier attempt.
    m_peso->setErrorText(peso ? QString() : kNumeroIlegible);
    m_altura->setErrorText(altura ? QString() : kNumeroIlegible);
    return peso && altura;
}
