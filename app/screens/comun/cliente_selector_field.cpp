#include "screens/comun/cliente_selector_field.h"

#include "core/json/json.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/clientes_providers.h"
#include "screens/comun/piezas_de_lista.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAnchoBuscador = 400;
constexpr int kAltoResultados = 280;
const QString kConsumidorFinal = QStringLiteral("Consumidor final");

}  // namespace

// ------------------------------------------------------------------------------------------ the field

ClienteSelectorField::ClienteSelectorField(std::optional<ClienteModel> cliente, AlCambiarCliente alCambiar, QWidget* parent)
    : QWidget(parent), m_alCambiar(std::move(alCambiar)) {
    setObjectName(QStringLiteral("ClienteSelectorField"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);

    auto* fin = new QWidget;
    auto* h = new QHBoxLayout(fin);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    m_lupa = new QLabel(fin);
    m_lupa->setObjectName(QStringLiteral("iconoBuscar"));
    m_lupa->setPixmap(pixmapMaterial(QStringLiteral("search"), AppTheme::color(this, C::textoSecundario), 24, devicePixelRatioF()));
    h->addWidget(m_lupa);
    m_quitar = new QToolButton(fin);
    m_quitar->setObjectName(QStringLiteral("quitarCliente"));
    m_quitar->setIcon(iconoMaterial(QStringLiteral("clear")));
    m_quitar->setIconSize(QSize(22, 22));
    m_quitar->setToolTip(QStringLiteral("Quitar cliente"));
    m_quitar->setAccessibleName(QStringLiteral("Quitar cliente"));
    m_quitar->setCursor(Qt::PointingHandCursor);
    h->addWidget(m_quitar);
    connect(m_quitar, &QToolButton::clicked, this, [this] { avisar(std::nullopt); });

    AppTextField::Options opciones;
    opciones.label = QStringLiteral("Cliente");
    opciones.trailing = fin;
    m_campo = new AppTextField(std::move(opciones), this);
    m_campo->setObjectName(QStringLiteral("campoCliente"));
    m_campo->lineEdit()->setReadOnly(true);
    m_campo->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_campo->setCursor(Qt::PointingHandCursor);
    m_campo->installEventFilter(this);
    m_campo->lineEdit()->installEventFilter(this);
    capa->addWidget(m_campo);

    setCliente(std::move(cliente));
}

void ClienteSelectorField::setCliente(std::optional<ClienteModel> cliente) {
    m_cliente = std::move(cliente);
    m_campo->setText(m_cliente ? m_cliente->nombre : kConsumidorFinal);
    m_campo->lineEdit()->setCursorPosition(0);
    m_lupa->setVisible(!m_cliente);
    m_quitar->setVisible(m_cliente.has_value());
}

bool ClienteSelectorField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_campo || watched == m_campo->lineEdit()) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            elegir();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
                elegir();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClienteSelectorField::elegir() {
    DialogHost* host = DialogHost::of(this);
    if (!host) return;
    // The choice reaches the caller only while this field is still shown.
    auto alCambiar = [campo = QPointer<ClienteSelectorField>(this)](const std::optional<ClienteModel>& c) {
        if (campo && widgetAbierto(campo)) campo->avisar(c);
    };
    lanzar(host->mostrar(new ClienteBuscadorDialog(std::move(alCambiar))), QStringLiteral("ClienteSelectorField"));
}

void ClienteSelectorField::avisar(const std::optional<ClienteModel>& cliente) {
    if (m_alCambiar) m_alCambiar(cliente);
}

// ------------------------------------------------------------------------------------ the search dialog

ClienteBuscadorDialog::ClienteBuscadorDialog(AlCambiarCliente alCambiar, QWidget* parent)
    : DialogCard(parent),
      m_alCambiar(std::move(alCambiar)),
      m_busqueda(
          m_ref.read(temporizadoresProvider), kEspera,
          [this] {
              mostrar({});
              m_caja->setBuscando(false);
          },
          [this](const QString& texto) { buscar(texto); }) {
    setObjectName(QStringLiteral("ClienteBuscadorDialog"));
    setTitle(QStringLiteral("Elegir cliente"));

    auto* contenido = new QWidget(this);
    contenido->setFixedWidth(kAnchoBuscador);
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Espacio::m);
    m_caja = new CampoDeBusqueda(QStringLiteral("Buscar por nombre o DNI/CUIT..."), 16, contenido);
    m_caja->setObjectName(QStringLiteral("buscarCliente"));
    col->addWidget(m_caja);
    connect(m_caja, &QLineEdit::textEdited, this, [this](const QString& texto) { m_busqueda.alCambiar(texto); });

    auto* area = new QWidget(contenido);
    area->setObjectName(QStringLiteral("areaResultados"));
    area->setFixedHeight(kAltoResultados);
    m_area = new QStackedLayout(area);
    m_vacio = etiquetaDeTema(kSinResultados, AppFonts::estilo(Texto::lectura),
                             AppTheme::Rol::textoSecundario, area, "sinResultados");
    m_vacio->setAlignment(Qt::AlignCenter);
    m_area->addWidget(m_vacio);
    auto* desplazable = new QScrollArea(area);
    desplazable->setObjectName(QStringLiteral("listaClientes"));
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setFrameShape(QFrame::NoFrame);
    m_area->addWidget(desplazable);
    col->addWidget(area);
    body()->addWidget(contenido);

    m_nuevo = addAction(QStringLiteral("+ Nuevo cliente"), [this] { nuevoCliente(); });
    m_nuevo->setObjectName(QStringLiteral("nuevoCliente"));
    m_consumidorFinal = addAction(kConsumidorFinal, [this] { elegido(std::nullopt); });
    m_consumidorFinal->setObjectName(QStringLiteral("consumidorFinal"));
    m_cancelar = addAction(QStringLiteral("Cancelar"), std::optional<QVariant>());
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
}

QList<QAbstractButton*> ClienteBuscadorDialog::filas() const {
    if (!m_lista) return {};
    return m_lista->findChildren<QAbstractButton*>(QStringLiteral("cliente"), Qt::FindDirectChildrenOnly);
}

void ClienteBuscadorDialog::buscar(const QString& texto) {
    const int turno = m_busqueda.empezar();
    m_caja->setBuscando(true);
    auto pedido = [](ClientesRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ClienteModel>> {
        co_return co_await repo.listar(std::move(t));
    };
    alTerminarEn(
        this, pedido(m_ref.read(clientesRepositoryProvider), texto),
        [this, turno](const PaginatedResponse<ClienteModel>& pagina) {
            if (!m_busqueda.terminar(turno)) return;
            m_caja->setBuscando(false);
            mostrar(pagina.data());
        },
        [this, turno] {
            if (m_busqueda.terminar(turno)) m_caja->setBuscando(false);
        });
}

void ClienteBuscadorDialog::mostrar(QList<ClienteModel> resultados) {
    m_resultados = std::move(resultados);
    auto* desplazable = static_cast<QScrollArea*>(m_area->widget(1));
    piezas::soltarFilas(desplazable, m_lista);
    if (m_resultados.isEmpty()) {
        m_area->setCurrentIndex(0);
        return;
    }
    m_lista = new QWidget;
    auto* col = new QVBoxLayout(m_lista);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < m_resultados.size(); ++i) {
        const ClienteModel cliente = m_resultados[i];
        if (i > 0) col->addWidget(divisorDeFilas(m_lista));
        auto* fila = new piezas::FilaTocable("cliente", cliente.nombre, m_lista);
        fila->setProperty("clienteId", cliente.id);
        auto* textos = new QVBoxLayout(fila);
        textos->setContentsMargins(16, 10, 16, 10);
        textos->setSpacing(Espacio::fino);
        textos->addWidget(etiquetaDeTema(cliente.nombre, AppFonts::estilo(Texto::destacado),
                                         AppTheme::Rol::textoPrincipal, fila, "nombre"));
        if (cliente.dniCuit && !cliente.dniCuit->isEmpty())
            textos->addWidget(etiquetaDeTema(*cliente.dniCuit, AppFonts::estilo(Texto::cuerpo),
                                             AppTheme::Rol::textoSecundario, fila, "dniCuit"));
        // Clicks on the texts go to the row beneath.
        for (QLabel* l : fila->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(fila, &QAbstractButton::clicked, this, [this, cliente] { elegido(cliente); });
        col->addWidget(fila);
    }
    col->addStretch(1);
    desplazable->setWidget(m_lista);
    m_area->setCurrentIndex(1);
}

void ClienteBuscadorDialog::nuevoCliente() {
    // Back from the new-customer dialog: a created customer is the choice, if this dialog is still open.
    alTerminarEn(this, NuevoClienteDialog::abrir(this), [this](const std::optional<ClienteModel>& creado) {
        if (creado) elegido(*creado);
    });
}

void ClienteBuscadorDialog::elegido(const std::optional<ClienteModel>& cliente) {
    QPointer<ClienteBuscadorDialog> yo(this);
    if (m_alCambiar) m_alCambiar(cliente);
    if (yo) cerrar();
}

// -------------------------------------------------------------------------------- the new-customer dialog

NuevoClienteDialog::NuevoClienteDialog(QWidget* parent) : DialogCard(parent) {
    setObjectName(QStringLiteral("NuevoClienteDialog"));
    setTitle(QStringLiteral("Nuevo cliente"));

    m_nombre = new AppTextField(QStringLiteral("Nombre"), this);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    m_nombre->setMinimumWidth(320);
    body()->addWidget(m_nombre);
    AppTextField::Options telefono;
    telefono.label = QStringLiteral("Teléfono (opcional)");
    telefono.keyboardType = AppTextField::KeyboardType::phone;
    m_telefono = new AppTextField(std::move(telefono), this);
    m_telefono->setObjectName(QStringLiteral("telefono"));
    body()->addWidget(m_telefono);

    m_cancelar = addAction(QStringLiteral("Cancelar"), std::optional<QVariant>());
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_guardar = addAction(QStringLiteral("Guardar"), [this] { guardar(); });
    m_guardar->setObjectName(QStringLiteral("guardar"));
    m_spinner = new Spinner(18, QColor(), 2, m_guardar);
    m_spinner->setObjectName(QStringLiteral("spinnerGuardar"));
    m_spinner->hide();
}

void NuevoClienteDialog::setGuardando(bool guardando) {
    m_guardando = guardando;
    m_cancelar->setEnabled(!guardando);
    m_guardar->setEnabled(!guardando);
    // The spinner stands in for the label, the button keeps its size.
    const QSize tamano = m_guardar->size();
    m_guardar->setText(guardando ? QString() : QStringLiteral("Guardar"));
    if (guardando) {
        m_guardar->setMinimumSize(tamano);
        m_spinner->move((tamano.width() - m_spinner->width()) / 2, (tamano.height() - m_spinner->height()) / 2);
    } else {
        m_guardar->setMinimumSize(0, 0);
    }
    m_spinner->setVisible(guardando);
}

void NuevoClienteDialog::guardar() {
    const QString nombre = m_nombre->text().trimmed();
    if (nombre.isEmpty() || m_guardando) return;
    const QString telefono = m_telefono->text().trimmed();
    Json cuerpo = Json::object();
    cuerpo["nombre"] = nombre;
    cuerpo["condicion_iva"] = "consumidor_final";
    if (!telefono.isEmpty()) cuerpo["telefono"] = telefono;

    setGuardando(true);
    auto pedido = [](ClientesRepository repo, Json c) -> QCoro::Task<ClienteModel> { co_return co_await repo.crear(std::move(c)); };
    alTerminarEn(
        this, pedido(m_ref.read(clientesRepositoryProvider), std::move(cuerpo)),
        [this](const ClienteModel& cliente) {
            setGuardando(false);
            *m_creado = cliente;
            cerrar(QVariant(true));
        },
        [this](const QString& error) {
            setGuardando(false);
            mostrarSnack(this, QStringLiteral("No pudimos crear el cliente: ") + error);
        });
}

QCoro::Task<std::optional<ClienteModel>> NuevoClienteDialog::abrir(QWidget* en) {
    DialogHost* host = DialogHost::of(en);
    if (!host) co_return std::nullopt;
    auto* dialogo = new NuevoClienteDialog;
    const auto creado = dialogo->m_creado;
    co_await host->mostrar(dialogo);
    co_return *creado;
}
