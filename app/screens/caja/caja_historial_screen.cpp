#include "screens/caja/caja_historial_screen.h"

#include "controllers/caja_controller.h"
#include "core/formato/dinero.h"
#include "core/navigation/app_navigator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/material_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
constexpr int kAnchoMaximo = 900;

// The small filled circle of an open register.
class Punto : public QWidget {
public:
    explicit Punto(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("abierta"));
        setFixedSize(12, 12);
        setProperty("color", AppColors::color(AppColors::success));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::color(AppColors::success));
        p.drawEllipse(QRectF(rect()));
    }
};

// The title bar of a page outside the section frame: the back arrow and the title on the teal band.
class BarraDeTitulo : public QWidget {
public:
    BarraDeTitulo(const QString& titulo, Screen* pagina) : QWidget(pagina) {
        setObjectName(QStringLiteral("barraDeTitulo"));
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(8, 6, 12, 6);
        fila->setSpacing(8);
        auto* volver = new QToolButton(this);
        volver->setObjectName(QStringLiteral("volver"));
        volver->setToolTip(QStringLiteral("Volver"));
        volver->setIcon(iconoMaterial(QStringLiteral("arrow_back"), AppColors::color(AppColors::white)));
        volver->setAutoRaise(true);
        fila->addWidget(volver);
        auto* t = new QLabel(titulo, this);
        t->setObjectName(QStringLiteral("titulo"));
        t->setFont(AppFonts::font(18, 700));
        AppTheme::aplicarRol(t, R::textoSobreColor);
        fila->addWidget(t, 1);
        setMinimumHeight(56);
        connect(volver, &QToolButton::clicked, pagina, [pagina] {
            if (auto* nav = pagina->navegador(); nav && nav->canPop()) nav->remove(pagina);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppColors::color(AppColors::primary));
    }
};

QLabel* centrado(const QString& texto, const char* nombre) {
    auto* l = new QLabel(texto);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(AppFonts::font(15));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setContentsMargins(24, 48, 24, 24);
    AppTheme::aplicarRol(l, R::textoSecundario);
    return l;
}

// Awaits the reload of a pull; its failure shows on the page, not in the log.
QCoro::Task<void> esperarRecarga(QCoro::Task<PaginatedResponse<CajaModel>> recarga) {
    try {
        co_await std::move(recarga);
    } catch (...) {
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString CajaHistorialItem::textoDeTitulo(const CajaModel& caja) {
    if (caja.estado == CajaModel::kEstadoAbierta) return QStringLiteral("Abierta");
    const QString cuando = caja.cerradaAt && caja.cerradaAt->isValid()
                               ? caja.cerradaAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QStringLiteral("-");
    return QStringLiteral("Cerrada — ") + cuando;
}

QString CajaHistorialItem::textoDeSubtitulo(const CajaModel& caja) {
    QStringList partes;
    if (caja.nombreDispositivo && !caja.nombreDispositivo->isEmpty()) partes << *caja.nombreDispositivo;
    if (caja.usuarioNombre && !caja.usuarioNombre->isEmpty()) partes << *caja.usuarioNombre;
    partes << QStringLiteral("Inicial: ") + pesosPlano(caja.montoInicial);
    return partes.join(QStringLiteral(" · "));
}

CajaHistorialItem::CajaHistorialItem(const CajaModel& caja, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CajaHistorialItem"));
    setProperty("cajaId", caja.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 12, 16, 12);
    fila->setSpacing(16);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_titulo = new QLabel(textoDeTitulo(caja), this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(AppFonts::font(16));
    AppTheme::aplicarRol(m_titulo, R::textoPrincipal);
    textos->addWidget(m_titulo);
    m_subtitulo = new QLabel(textoDeSubtitulo(caja), this);
    m_subtitulo->setObjectName(QStringLiteral("subtitulo"));
    m_subtitulo->setFont(AppFonts::font(14));
    m_subtitulo->setWordWrap(true);
    AppTheme::aplicarRol(m_subtitulo, R::textoSecundario);
    textos->addWidget(m_subtitulo);
    fila->addLayout(textos, 1);
    if (caja.estaAbierta()) {
        m_punto = new Punto(this);
        fila->addWidget(m_punto, 0, Qt::AlignVCenter);
        return;
    }
    const qint64 d = caja.diferencia.value_or(0);
    m_diferencia = new QLabel(pesosPlano(d), this);
    m_diferencia->setObjectName(QStringLiteral("diferencia"));
    m_diferencia->setFont(AppFonts::font(15, 700));
    AppTheme::aplicarRol(m_diferencia, d == 0 ? R::textoDeExito : d < 0 ? R::textoDeError : R::textoDeAdvertencia);
    fila->addWidget(m_diferencia, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

CajaHistorialScreen::CajaHistorialScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("CajaHistorialScreen"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(new BarraDeTitulo(QStringLiteral("Historial de caja"), this));

    m_vacio = centrado(QStringLiteral("Todavía no hay cajas registradas."), "vacio");
    m_lista = new QWidget;
    auto* marco = new QHBoxLayout(m_lista);
    marco->setContentsMargins(16, 16, 16, 16);
    auto* tarjeta = new QFrame(m_lista);
    tarjeta->setObjectName(QStringLiteral("lista"));
    tarjeta->setProperty("tarjeta", true);
    tarjeta->setMaximumWidth(kAnchoMaximo);
    m_columna = new QVBoxLayout(tarjeta);
    m_columna->setContentsMargins(0, 4, 0, 4);
    m_columna->setSpacing(0);
    marco->addWidget(tarjeta, 1, Qt::AlignTop);

    m_estados = new QStackedWidget;
    m_estados->addWidget(m_vacio);
    m_estados->addWidget(m_lista);
    m_pane = new AsyncPane(m_estados);
    m_pane->setTextoDeError(QStringLiteral("No pudimos cargar el historial."));
    m_area = new AreaRefrescable([this] {
        m_ref.invalidate(cajaHistorialProvider);
        return esperarRecarga(m_ref.read(cajaHistorialProvider.future()));
    });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
    raiz->addWidget(m_area, 1);

    m_pane->watch(m_ref, cajaHistorialProvider,
                  [this](const PaginatedResponse<CajaModel>& pagina) { render(pagina.data()); });
}

void CajaHistorialScreen::render(const QList<CajaModel>& cajas) {
    while (QLayoutItem* item = m_columna->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    m_filas.clear();
    if (cajas.isEmpty()) {
        m_estados->setCurrentWidget(m_vacio);
        return;
    }
    QWidget* tarjeta = m_columna->parentWidget();
    for (qsizetype i = 0; i < cajas.size(); ++i) {
        if (i > 0) {
            auto* d = new QFrame(tarjeta);
            d->setProperty("divisor", true);
            m_columna->addWidget(d);
        }
        auto* fila = new CajaHistorialItem(cajas[i], tarjeta);
        m_columna->addWidget(fila);
        m_filas << fila;
    }
    m_estados->setCurrentWidget(m_lista);
}
