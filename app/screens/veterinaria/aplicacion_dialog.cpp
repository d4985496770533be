/*
 * Builds the modal form that records one treatment given to a pet and turns the answer into a JSON
 * body. The type and the two dates are mirrored in members that the controls' callbacks keep
 * current, while the text fields are read only when registro() gathers everything at the click on
 * "Guardar". mostrar() creates the dialog, hands it to DialogHost and waits for that record.
 */
#include "screens/veterinaria/aplicacion_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_desplegable.h"
#include "models/aplicacion_model.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// An absent value is written as an explicit null, so the body has the same six keys whatever was
// filled in. A blank product goes out as an empty string instead; sinProducto() is what tells that
// case apart.
Json RegistroDeAplicacion::toJson() const {
    Json b = Json::object();
    b["tipo"] = tipo.toStdString();
    b["producto"] = producto.trimmed().toStdString();
    b["lote"] = jsonONulo(textoONull(lote));
    b["aplicada_el"] = jsonONulo(fechaApi(aplicadaEl));
    b["proxima_dosis"] = jsonONulo(fechaApi(proximaDosis));
    b["observaciones"] = jsonONulo(textoONull(observaciones));
    return b;
}

// The type and the applied day get their starting values here because the callbacks below run only
// when the user changes something. Saving an untouched form therefore yields a vaccine applied on
// `hoy`.
AplicacionDialog::AplicacionDialog(QDate hoy, QWidget* parent)
    : DialogCard(parent), m_hoy(hoy), m_codigo(AplicacionModel::kTipoVacuna), m_fecha(hoy) {
    setObjectName(QStringLiteral("AplicacionDialog"));
    setTitle(QStringLiteral("Registrar aplicación"));
    QScrollArea* area = nullptr;
    QVBoxLayout* col = pagina_de_tratamiento::columnaDeDialogo(this, area);
    QWidget* contenido = area->widget();

    auto* marco = new QWidget(contenido);
    auto* m = new QVBoxLayout(marco);
    m->setContentsMargins(0, 0, 0, CampoTexto::kEspacioDebajo);
    m_tipo = new CampoDesplegable(QStringLiteral("Qué se aplicó"), marco);
    m_tipo->setObjectName(QStringLiteral("tipo"));
    for (const QString& codigo : {AplicacionModel::kTipoVacuna, AplicacionModel::kTipoDesparasitacionInterna,
                                  AplicacionModel::kTipoDesparasitacionExterna})
        m_tipo->addItem(etiquetaTipoAplicacion(codigo), codigo);
    m_tipo->setCurrentIndex(0);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(), so
    // the initial m_codigo has to agree with the item selected at index 0.
    connect(m_tipo, &QComboBox::activated, this, [this](int i) {
        const QString codigo = m_tipo->itemData(i).toString();
        m_codigo = codigo.isEmpty() ? AplicacionModel::kTipoVacuna : codigo;
    });
    m->addWidget(m_tipo);
    col->addWidget(marco);

    m_producto = new CampoTexto({.etiqueta = QStringLiteral("Vacuna o producto *"),
                                 .ayuda = QStringLiteral("Ej.: Antirrábica, Séxtuple, pipeta")},
                                contenido);
    m_producto->setObjectName(QStringLiteral("producto"));
    col->addWidget(m_producto);
    m_lote = new CampoTexto({.etiqueta = QStringLiteral("Lote")}, contenido);
    m_lote->setObjectName(QStringLiteral("lote"));
    col->addWidget(m_lote);

    // Clearing the day applied puts today back; clearing the next dose leaves none.
    m_aplicada = new CampoFecha({.etiqueta = QStringLiteral("Aplicada el"),
                                 .valor = m_fecha,
                                 .alCambiar =
                                     [this](std::optional<QDate> d) {
                                         m_fecha = d.value_or(m_hoy);
                                         // CampoFecha does not adopt a picked date by itself.
                                         // Without this call the field would go on showing the
                                         // previous day while m_fecha already held the new one.
                                         m_aplicada->setValor(m_fecha);
                                     },
                                 .primeraFecha = std::nullopt,
                                 .ultimaFecha = m_hoy},
                                contenido);
    m_aplicada->setObjectName(QStringLiteral("aplicadaEl"));
    col->addWidget(m_aplicada);
    m_proxima = new CampoFecha({.etiqueta = QStringLiteral("Próxima dosis"),
                                .valor = std::nullopt,
                                .alCambiar =
                                    [this](std::optional<QDate> d) {
                                        // Unlike the applied day there is no fallback: an empty
                                        // optional stays empty and toJson() writes it as null.
                                        m_proximaFecha = d;
                                        m_proxima->setValor(d);
                                    },
                                .primeraFecha = m_hoy,
                                .ultimaFecha = std::nullopt},
                               contenido);
    m_proxima->setObjectName(QStringLiteral("proximaDosis"));
    col->addWidget(m_proxima);
    m_observaciones = new CampoTexto({.etiqueta = QStringLiteral("Observaciones")}, contenido);
    m_observaciones->setObjectName(QStringLiteral("observaciones"));
    col->addWidget(m_observaciones);
    pagina_de_tratamiento::ajustar(area);
    body()->addWidget(area);

    addAction(QStringLiteral("Cancelar"), QVariant(false))->setObjectName(QStringLiteral("cancelar"));
    // The record travels inside a QVariant, which is why the struct is declared as a metatype in
    // the header.
    m_guardar = addAction(QStringLiteral("Guardar"), [this] { cerrar(QVariant::fromValue(registro())); });
    m_guardar->setObjectName(QStringLiteral("guardar"));
    m_guardar->setProperty("variante", QStringLiteral("relleno"));
    // Style sheet rules that select on a dynamic property are evaluated when a widget is polished,
    // so the button is polished again for the new "variante" to show.
    m_guardar->style()->unpolish(m_guardar);
    m_guardar->style()->polish(m_guardar);
}

// The values are matched to the struct by position. Several members are QString, so swapping two
// of them, such as product and batch, would still compile and save each under the other's key.
RegistroDeAplicacion AplicacionDialog::registro() const {
    return {m_codigo, m_producto->text(), m_lote->text(), m_fecha, m_proximaFecha, m_observaciones->text()};
}

QCoro::Task<std::optional<RegistroDeAplicacion>> AplicacionDialog::mostrar(QWidget* desde, QDate hoy) {
    auto* dialogo = new AplicacionDialog(hoy);
    // The product's line edit is passed as the widget to focus; null is passed when the field has
    // no AppTextField.
    AppTextField* campo = dialogo->producto()->campo();
    co_return co_await DialogHost::mostrarConFoco<RegistroDeAplicacion>(desde, dialogo,
                                                                        campo ? campo->lineEdit() : nullptr);
}
