#include "screens/comun/formulario_de_tercero.h"

#include "core/navigation/app_navigator.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoMaximoDeFormularioDeTercero = 720;

}  // namespace

FormularioDeTercero::FormularioDeTercero(const Datos& datos, QWidget* parent) : Screen(parent) {
    setObjectName(datos.objectName);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(new BarraDePagina(this, datos.titulo));

    auto* cuerpo = new QWidget;
    cuerpo->setMaximumWidth(kAnchoMaximoDeFormularioDeTercero);
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    col->setSpacing(Espacio::m);
    m_campos = new QVBoxLayout;
    m_campos->setContentsMargins(0, 0, 0, 0);
    m_campos->setSpacing(Espacio::m);
    col->addLayout(m_campos);
    m_nombre = agregarCampo(QStringLiteral("Nombre"), "nombre", "nombre");
    if (datos.activo) col->addWidget(construirActivo(*datos.activo, cuerpo));
    m_guardar = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardar(); }, false, cuerpo);
    m_guardar->setObjectName(QStringLiteral("guardar"));
    col->addSpacing(Espacio::s);
    col->addWidget(m_guardar);
    col->addStretch(1);

    auto* centro = new QWidget;
    auto* fila = new QHBoxLayout(centro);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(cuerpo);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("desplazamiento"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(centro);
    raiz->addWidget(scroll, 1);

    connect(this, &Screen::ocupadoChanged, this, [this](bool ocupado) { m_guardar->setBusy(ocupado); });
}

QWidget* FormularioDeTercero::construirActivo(bool activo, QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(Espacio::xs, 0, Espacio::xs, 0);
    fila->addWidget(etiquetaDeTema(QStringLiteral("Activo"), AppFonts::estilo(Texto::destacado),
                                   AppTheme::Rol::textoPrincipal, w, "etiquetaActivo"), 1);
    m_activo = new Interruptor(w);
    m_activo->setObjectName(QStringLiteral("activo"));
    m_activo->setAccessibleName(QStringLiteral("Activo"));
    m_activo->setChecked(activo);
    fila->addWidget(m_activo);
    return w;
}

AppTextField* FormularioDeTercero::agregarCampo(const QString& etiqueta, const char* nombre, const char* clave,
                                                Lugar lugar, AppTextField::KeyboardType teclado,
                                                const QString& prefijo, const QString& pista) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.keyboardType = teclado;
    o.keyboardAction = AppTextField::KeyboardAction::next;
    o.prefix = prefijo;
    o.hint = pista;
    auto* campo = new AppTextField(std::move(o));
    campo->setObjectName(QString::fromLatin1(nombre));
    agregarControl(campo, lugar);
    m_porClave.push_back({QString::fromLatin1(clave), campo});
    return campo;
}

void FormularioDeTercero::agregarControl(QWidget* control, Lugar lugar) {
    if (lugar == Lugar::debajo || !m_ultimaLinea) {
        m_ultimaLinea = new QHBoxLayout;
        m_ultimaLinea->setContentsMargins(0, 0, 0, 0);
        m_ultimaLinea->setSpacing(Espacio::m);
        m_campos->addLayout(m_ultimaLinea);
    }
    m_ultimaLinea->addWidget(control, 1, Qt::AlignTop);
}

void FormularioDeTercero::siNoVacio(Json& cuerpo, const char* clave, const AppTextField* campo) {
    const QString texto = campo->text().trimmed();
    if (!texto.isEmpty()) cuerpo[clave] = texto.toStdString();
}

void FormularioDeTercero::guardar() {
    if (ocupado()) return;
    if (m_nombre->text().trimmed().isEmpty()) {
        mostrarSnack(kNombreObligatorio);
        return;
    }
    std::optional<Json> c = cuerpo();
    if (!c) return;
    if (m_activo) (*c)["activo"] = m_activo->isChecked();
    for (const auto& [clave, campo] : std::as_const(m_porClave)) campo->setErrorText(QString());
    alTerminar(
        enviar(std::move(*c)),
        [this, ocupado = marcarOcupado()] {
            if (AppNavigator* nav = navegador()) nav->remove(this);
        },
        [this](const std::exception_ptr& error) {
            mostrarSnack(QStringLiteral("Error al guardar: ") + mensajeDeFalloDeSolicitud(error));
            mostrarErrores(error);
        });
}

void FormularioDeTercero::mostrarErrores(const std::exception_ptr& error) {
    const ValidationErrors errores = ValidationErrors::fromRequestError(error);
    for (const auto& [clave, campo] : std::as_const(m_porClave))
        if (const std::optional<QString> mensaje = errores.forField(clave)) campo->setErrorText(*mensaje);
}
