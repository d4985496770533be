/*
 * Lays out a list row as one horizontal line: a start widget, a stretching column of texts and the
 * trailing widgets. The child widgets are made transparent to the mouse, so the press lands on the
 * row, which is itself the button, and its clicked signal runs the stored action. Whether an
 * action is stored also decides the cursor, the focus policy, the highlight and whether presses
 * are accepted. Trailing parts are appended as they are requested, so the order of those calls
 * shows on screen.
 */
#include "screens/comun/fila_de_lista.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kIconoDeFila = 24;

// The row's texts leave the press to the row.
QLabel* etiqueta(const QString& texto, const QFont& fuente, AppTheme::Rol rol, QWidget* padre, const char* nombre) {
    QLabel* l = etiquetaDeTema(texto, fuente, rol, padre, nombre);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

FilaDeLista::FilaDeLista(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("fila"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent needs because
    // its highlight depends on underMouse().
    setAttribute(Qt::WA_Hover);
    m_fila = new QHBoxLayout(this);
    m_fila->setContentsMargins(16, 10, 16, 10);
    m_fila->setSpacing(Espacio::l);
    m_textos = columnaSinMargenes(nullptr, Espacio::fino);
    m_titulo = etiqueta({}, AppFonts::estilo(Texto::lecturaFuerte), AppTheme::Rol::textoPrincipal, this, "titulo");
    m_titulo->setWordWrap(true);
    m_textos->addWidget(m_titulo);
    m_fila->addLayout(m_textos, 1);
    // The action is looked up at click time, so setAccion can replace it later without
    // reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_accion) m_accion();
    });
}

void FilaDeLista::setIcono(const QString& nombre, const QColor& color) {
    auto* icono = new QLabel;
    icono->setObjectName(QStringLiteral("icono"));
    icono->setFixedSize(kIconoDeFila, kIconoDeFila);
    icono->setProperty("icono", nombre);
    icono->setProperty("color", color);
    icono->setPixmap(pixmapMaterial(nombre, color, kIconoDeFila, devicePixelRatioF()));
    setInicio(icono);
}

void FilaDeLista::setInicio(QWidget* inicio) {
    // Deleting the old widget also takes it out of the layout. The new one must therefore not be
    // the widget already in place.
    delete m_inicio;
    m_inicio = inicio;
    inicio->setParent(this);
    inicio->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Index 0 keeps the start widget ahead of the texts even when it is set after them.
    m_fila->insertWidget(0, inicio, 0, Qt::AlignVCenter);
}

void FilaDeLista::setTitulo(const QString& texto) {
    m_titulo->setText(texto);
    setAccessibleName(texto);
}

QLabel* FilaDeLista::agregarLinea(const QString& texto, AppTheme::Rol rol, Texto estilo) {
    QLabel* l = etiqueta(texto, AppFonts::estilo(estilo), rol, this, "linea");
    l->setWordWrap(true);
    m_textos->addWidget(l);
    m_lineas << l;
    return l;
}

void FilaDeLista::setFinal(const QString& texto) {
    if (!m_final) {
        m_final = etiqueta({}, AppFonts::estilo(Texto::lecturaFuerte), AppTheme::Rol::textoPrincipal, this, "final");
        m_fila->addWidget(m_final, 0, Qt::AlignVCenter);
    }
    m_final->setText(texto);
}

void FilaDeLista::agregarBajoElFinal(QWidget* debajo) {
    if (!m_final) setFinal({});
    if (!m_finales) {
        // The text at the end and what goes under it share one right-aligned column.
        m_finales = columnaSinMargenes(nullptr, Espacio::fino);
        // The label changes layouts but stays a child of the row. The column goes in at the
        // current end: setFinal, agregarAlFinal(chip) and then agregarBajoElFinal leave the chip
        // to the left of the text.
        m_fila->removeWidget(m_final);
        m_finales->addWidget(m_final, 0, Qt::AlignRight);
        m_fila->addLayout(m_finales);
        m_fila->setAlignment(m_finales, Qt::AlignVCenter);
    }
    debajo->setParent(this);
    debajo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_finales->addWidget(debajo, 0, Qt::AlignRight);
}

void FilaDeLista::agregarAlFinal(QWidget* final) {
    final->setParent(this);
    final->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fila->addWidget(final, 0, Qt::AlignVCenter);
}

void FilaDeLista::setAccion(std::function<void()> accion) {
    m_accion = std::move(accion);
    setCursor(m_accion ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab focus only: a click does not leave the row focused, which would keep it highlighted
    // after the pointer has gone.
    setFocusPolicy(m_accion ? Qt::TabFocus : Qt::NoFocus);
}

void FilaDeLista::setCompacta() {
    m_fila->setContentsMargins(4, 6, 4, 6);
    m_fila->setSpacing(Espacio::m);
}

QString FilaDeLista::titulo() const { return m_titulo->text(); }

QStringList FilaDeLista::lineas() const {
    QStringList r;
    for (const QLabel* l : m_lineas) r << l->text();
    return r;
}

void FilaDeLista::paintEvent(QPaintEvent*) {
    if (!m_accion || !(underMouse() || isDown() || hasFocus())) return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, C::panelOscuro, isDown() ? 0.10 : 0.05));
}

void FilaDeLista::mousePressEvent(QMouseEvent* e) {
    // QAbstractButton would accept the press; ignoring it lets the event go on to the parent
    // widget.
    if (!m_accion) {
        e->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void FilaDeLista::keyPressEvent(QKeyEvent* e) {
    // click() emits the same signal as a pointer tap, so both ways share one path. Other keys,
    // Space among them, go to the base class.
    if (m_accion && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}
