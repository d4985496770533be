/*
 * Builds a column of icon, title and optional text, to which `setAccion` later adds a button at
 * the bottom. The constructor creates the labels and then fills the icon and the text through the
 * same setters callers use, so the rules for them live in one place. `centrado` wraps a finished
 * state in a page of its own, which becomes its parent.
 */
#include "core/widgets/estado_vacio.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EstadoVacio::EstadoVacio(const QString& icono, AppTheme::Color color, const QString& titulo, const QString& texto,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("vacio"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Espacio::xxl, Espacio::espacio(12), Espacio::xxl, Espacio::xxl);
    col->setSpacing(0);
    m_icono = new QLabel(this);
    m_icono->setObjectName(QStringLiteral("icono"));
    m_icono->setAlignment(Qt::AlignCenter);
    // Needs `m_icono` to exist already, so it comes after the label is created.
    setIcono(icono, color);
    col->addWidget(m_icono);
    col->addSpacing(Espacio::m);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(AppFonts::estilo(Texto::subtitulo));
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setWordWrap(true);
    m_titulo->setTextFormat(Qt::PlainText);
    AppTheme::aplicarRol(m_titulo, AppTheme::Rol::textoPrincipal);
    col->addWidget(m_titulo);
    col->addSpacing(6);
    m_texto = new QLabel(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setFont(AppFonts::estilo(Texto::cuerpo));
    m_texto->setAlignment(Qt::AlignCenter);
    m_texto->setWordWrap(true);
    m_texto->setTextFormat(Qt::PlainText);
    AppTheme::aplicarRol(m_texto, AppTheme::Rol::textoSecundario);
    col->addWidget(m_texto);
    // The label starts blank and is filled here so that an empty text hides it from the start.
    setTexto(texto);
}

// Equal stretches above and below share the spare height, which keeps the state in the middle. The
// layout reparents `estado` to the page, so afterwards `estado->parentWidget()` is the page
// returned here.
QWidget* EstadoVacio::centrado(EstadoVacio* estado, QWidget* parent) {
    auto* pagina = new QWidget(parent);
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl);
    col->addStretch(1);
    col->addWidget(estado);
    col->addStretch(1);
    return pagina;
}

void EstadoVacio::setIcono(const QString& icono, AppTheme::Color color) {
    m_icono->setProperty("icono", icono);
    // The pixmap is rendered for the widget's pixel ratio and for the colour the theme gives at
    // this moment.
    m_icono->setPixmap(pixmapMaterial(icono, AppTheme::color(this, color), 64, devicePixelRatioF()));
}

void EstadoVacio::setTitulo(const QString& titulo) { m_titulo->setText(titulo); }

void EstadoVacio::setTexto(const QString& texto) {
    m_texto->setText(texto);
    // A hidden label takes no height in the column.
    m_texto->setHidden(texto.isEmpty());
}

QPushButton* EstadoVacio::setAccion(const QString& texto, std::function<void()> alPulsar) {
    // Deleting the old button also takes it out of the layout, and pointers returned by earlier
    // calls become invalid. On the first call the pointer is null and nothing happens.
    delete m_accion;
    m_accion = new QPushButton(texto, this);
    m_accion->setObjectName(QStringLiteral("accion"));
    m_accion->setProperty("variante", QStringLiteral("contorno"));
    m_accion->setCursor(Qt::PointingHandCursor);
    connect(m_accion, &QPushButton::clicked, this, [f = std::move(alPulsar)] {
        // An empty function is accepted: the button then does nothing when pressed.
        if (f) f();
    });
    // The cast holds because the constructor installs a QVBoxLayout on this widget.
    auto* col = static_cast<QVBoxLayout*>(layout());
    col->addSpacing(Espacio::l);
    col->addWidget(m_accion, 0, Qt::AlignHCenter);
    return m_accion;
}
