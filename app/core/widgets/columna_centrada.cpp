/*
 * Lays out at most one item in a column of limited width, centred between the margins. addItem
 * owns the item and setWidget goes through it, while both the size queries and setGeometry limit
 * the item's width to m_anchoMaximo. heightForWidth and setGeometry share anchoInterior, so the
 * height reported is the one for the width later given.
 */
#include "core/widgets/columna_centrada.h"

#include <QWidget>

#include <algorithm>
#include <utility>

ColumnaCentrada::ColumnaCentrada(int anchoMaximo, QWidget* parent) : QLayout(parent), m_anchoMaximo(anchoMaximo) {
    setContentsMargins(0, 0, 0, 0);
}

ColumnaCentrada::~ColumnaCentrada() { delete m_item; }

void ColumnaCentrada::setWidget(QWidget* w) {
    // takeAt passes ownership to the caller, hence the delete; with a null w the layout is simply
    // left empty.
    delete takeAt(0);
    if (w) addWidget(w);
}

void ColumnaCentrada::addItem(QLayoutItem* item) {
    delete m_item;
    m_item = item;
    invalidate();
}

QLayoutItem* ColumnaCentrada::itemAt(int index) const { return index == 0 ? m_item : nullptr; }

QLayoutItem* ColumnaCentrada::takeAt(int index) {
    if (index != 0 || !m_item) return nullptr;
    QLayoutItem* item = std::exchange(m_item, nullptr);
    invalidate();
    return item;
}

int ColumnaCentrada::count() const { return m_item ? 1 : 0; }

int ColumnaCentrada::anchoInterior(int ancho) const {
    const QMargins m = contentsMargins();
    // With no margins and a maximum of 600, a width of 1000 gives 600 and 400 stays 400; margins
    // wider than the space give 0, not a negative width.
    return std::min(std::max(0, ancho - m.left() - m.right()), m_anchoMaximo);
}

QSize ColumnaCentrada::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSize s = m_item ? m_item->sizeHint().boundedTo(QSize(m_anchoMaximo, QWIDGETSIZE_MAX)) : QSize(0, 0);
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ColumnaCentrada::minimumSize() const {
    const QMargins m = contentsMargins();
    const QSize s = m_item ? m_item->minimumSize().boundedTo(QSize(m_anchoMaximo, QWIDGETSIZE_MAX)) : QSize(0, 0);
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The column stops at its maximum width; the space beside it is the layout's to give.
QSize ColumnaCentrada::maximumSize() const { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

bool ColumnaCentrada::hasHeightForWidth() const { return m_item && m_item->hasHeightForWidth(); }

int ColumnaCentrada::heightForWidth(int ancho) const {
    if (!m_item) return 0;
    const QMargins m = contentsMargins();
    return m_item->heightForWidth(anchoInterior(ancho)) + m.top() + m.bottom();
}

Qt::Orientations ColumnaCentrada::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void ColumnaCentrada::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    if (!m_item) return;
    const QRect dentro = r.marginsRemoved(contentsMargins());
    const int ancho = anchoInterior(r.width());
    // At 1000 wide with those numbers the item starts at (1000 - 600) / 2 = 200.
    m_item->setGeometry(QRect(dentro.x() + (dentro.width() - ancho) / 2, dentro.y(), ancho, dentro.height()));
}
