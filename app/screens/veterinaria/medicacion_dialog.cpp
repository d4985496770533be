/*
 * Edits one medication in a dialog and answers with what was typed, leaving validation and saving
 * to the caller. The static mostrar builds the dialog and waits for its answer; the constructor
 * fills the fields from the given model or from today's date. Texts live in their fields until
 * datos reads them, while the two dates live in members that the date fields' callbacks keep up to
 * date. toJson then turns the answer into the request body.
 */
#include "screens/veterinaria/medicacion_dialog.h"

#include "core/widgets/app_text_field.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A stored date on its own calendar day (never moved to another zone).
std::optional<QDate> diaDe(const std::optional<QDateTime>& valor) {
    // A missing date and an invalid one both count as none, so the constructor's fallback to today
    // covers the two cases.
    if (!valor || !valor->isValid()) return std::nullopt;
    return valor->date();
}

// An absent value leaves the field empty. nombre becomes the object name, by which the field can
// be found.
CampoTexto* campoDeMedicacion(const char* nombre, const QString& etiqueta, const std::optional<QString>& valor,
                              QWidget* padre, const QString& ayuda = QString()) {
    auto* c = new CampoTexto({.etiqueta = etiqueta, .ayuda = ayuda}, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (valor) c->setText(*valor);
    return c;
}

}  // namespace

// The six keys are set on each call, also when a value was left blank, so an edit that clears a
// field still mentions it. The drug gets no null handling because MedicacionCronica::editar drops
// an answer without one before calling this.
Json DatosDeMedicacion::toJson() const {
    Json b = Json::object();
    b["medicamento"] = medicamento.trimmed().toStdString();
    b["dosis"] = jsonONulo(textoONull(dosis));
    b["frecuencia"] = jsonONulo(textoONull(frecuencia));
    b["desde"] = jsonONulo(fechaApi(desde));
    b["hasta"] = jsonONulo(fechaApi(hasta));
    b["indicaciones"] = jsonONulo(textoONull(indicaciones));
    return b;
}

MedicacionDialog::MedicacionDialog(const std::optional<MedicacionModel>& medicacion, QDate hoy, QWidget* parent)
    : DialogCard(parent), m_hoy(hoy) {
    setObjectName(QStringLiteral("MedicacionDialog"));
    setTitle(medicacion ? QStringLiteral("Editar medicación") : QStringLiteral("Medicación crónica"));
    // With today as 5 March, a new medication starts on 5 March, one stored with 10 January keeps
    // that day, and one stored without a start day also gets 5 March.
    m_fechaDesde = medicacion ? diaDe(medicacion->desde).value_or(hoy) : hoy;
    m_fechaHasta = medicacion ? diaDe(medicacion->hasta) : std::nullopt;

    QScrollArea* area = nullptr;
    // columnaDeDialogo receives area by reference, so area->widget(), the parent of the fields,
    // can only be read after this call.
    QVBoxLayout* col = pagina_de_tratamiento::columnaDeDialogo(this, area);
    QWidget* contenido = area->widget();
    m_medicamento =
        campoDeMedicacion("medicamento", QStringLiteral("Medicamento *"),
                          medicacion ? std::optional<QString>(medicacion->medicamento) : std::nullopt, contenido);
    m_dosis = campoDeMedicacion("dosis", QStringLiteral("Dosis"), medicacion ? medicacion->dosis : std::nullopt,
                                contenido, QStringLiteral("Ej.: 1/2 comprimido de 30 mg"));
    m_frecuencia = campoDeMedicacion("frecuencia", QStringLiteral("Cada cuánto"),
                                     medicacion ? medicacion->frecuencia : std::nullopt, contenido,
                                     QStringLiteral("Ej.: cada 12 horas"));
    col->addWidget(m_medicamento);
    col->addWidget(m_dosis);
    col->addWidget(m_frecuencia);

    // Clearing the start day puts today back; clearing the end day means the pet still takes it.
    m_desde = new CampoFecha({.etiqueta = QStringLiteral("Desde"),
                              .valor = m_fechaDesde,
                              .alCambiar =
                                  [this](std::optional<QDate> d) {
                                      // m_fechaDesde is a plain QDate and must hold a day, hence
                                      // the fallback. Writing the result back to the field keeps
                                      // what is shown equal to what datos returns. The callback
                                      // goes through m_desde, which is assigned only once the
                                      // field's constructor has returned.
                                      m_fechaDesde = d.value_or(m_hoy);
                                      m_desde->setValor(m_fechaDesde);
                                  },
                              .primeraFecha = std::nullopt,
                              .ultimaFecha = std::nullopt},
                             contenido);
    m_desde->setObjectName(QStringLiteral("desde"));
    col->addWidget(m_desde);
    m_hasta = new CampoFecha({.etiqueta = QStringLiteral("Hasta (vacío si la sigue tomando)"),
                              .valor = m_fechaHasta,
                              .alCambiar =
                                  [this](std::optional<QDate> d) {
                                      // Unlike the start day, an empty value is kept as it is,
                                      // since no end day is a valid answer.
                                      m_fechaHasta = d;
                                      m_hasta->setValor(d);
                                  },
                              .primeraFecha = std::nullopt,
                              .ultimaFecha = std::nullopt},
                             contenido);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    col->addWidget(m_hasta);
    m_indicaciones = campoDeMedicacion("indicaciones", QStringLiteral("Indicaciones"),
                                       medicacion ? medicacion->indicaciones : std::nullopt, contenido);
    col->addWidget(m_indicaciones);
    pagina_de_tratamiento::ajustar(area);
    body()->addWidget(area);

    addAction(QStringLiteral("Cancelar"), QVariant(false))->setObjectName(QStringLiteral("cancelar"));
    // The fields are read at the moment of the click. A blank drug does not keep the dialog open:
    // the answer is still delivered, and the caller decides to send nothing.
    m_guardar = addAction(QStringLiteral("Guardar"), [this] { cerrar(QVariant::fromValue(datos())); });
    m_guardar->setObjectName(QStringLiteral("guardar"));
    m_guardar->setProperty("variante", QStringLiteral("relleno"));
    // Qt does not re-evaluate style rules that depend on a dynamic property when it changes after
    // polishing, so the button is polished again to take the "relleno" look.
    m_guardar->style()->unpolish(m_guardar);
    m_guardar->style()->polish(m_guardar);
}

// The values are matched to DatosDeMedicacion by position, so their order must follow the struct's
// fields. Several neighbours are QString, and swapping two of those would still compile.
DatosDeMedicacion MedicacionDialog::datos() const {
    return {m_medicamento->text(), m_dosis->text(), m_frecuencia->text(),
            m_fechaDesde,          m_fechaHasta,    m_indicaciones->text()};
}

QCoro::Task<std::optional<DatosDeMedicacion>> MedicacionDialog::mostrar(QWidget* desde,
                                                                        std::optional<MedicacionModel> medicacion,
                                                                        QDate hoy) {
    // medicacion is a by-value parameter, so the coroutine owns it and does not depend on the
    // caller's object while it is suspended.
    auto* dialogo = new MedicacionDialog(medicacion, hoy);
    AppTextField* campo = dialogo->medicamento()->campo();
    // The drug's line edit is offered for the initial focus, or nullptr when the field has no
    // inner text field.
    co_return co_await DialogHost::mostrarConFoco<DatosDeMedicacion>(desde, dialogo,
                                                                     campo ? campo->lineEdit() : nullptr);
}
