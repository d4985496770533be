/*
 * Flows items into rows from left to right, each row as tall as its tallest item. `acomodar` is
 * the single routine behind measuring, counting rows and placing, so the three agree for a given
 * width. Empty items are skipped there and in the size hint.
 */
#include "core/widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int espacioH, int espacioV, QWidget* parent)
    : QLayout(parent), m_espacioH(espacioH), m_espacioV(espacioV) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    // Null past the end is what stops the destructor's loop.
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const { return acomodar(QRect(0, 0, width, 0), true); }

// Gives 0 when there is no visible item, since the count starts with the first one placed.
int FlowLayout::filas(int width) const {
    int n = 0;
    acomodar(QRect(0, 0, width, 0), true, &n);
    return n;
}

QSize FlowLayout::minimumSize() const {
    QSize s;
    for (const QLayoutItem* item : m_items) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything: what the layout would like when nothing constrains it.
    int ancho = 0, alto = 0, visibles = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // The first visible item adds no gap: two items of 40 with a gap of 8 give 88.
        ancho += s.width() + (visibles++ ? m_espacioH : 0);
        alto = qMax(alto, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    acomodar(rect, false);
}

int FlowLayout::acomodar(const QRect& rect, bool soloMedir, int* filas) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), altoFila = 0, n = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        // An item wider than the area is narrowed to it; the floor of 1 covers an area with no
        // width left after the margins.
        const QSize s = item->sizeHint().boundedTo(QSize(qMax(area.width(), 1), QWIDGETSIZE_MAX));
        // The first visible item opens the first row without a fit test, so no blank row can come
        // before it.
        if (n == 0) {
            n = 1;
        } else if (x + s.width() > area.right() + 1) {
            x = area.x();
            y += altoFila + m_espacioV;
            altoFila = 0;
            ++n;
        }
        if (!soloMedir) item->setGeometry(QRect(QPoint(x, y), s));
        // `x` already includes the gap for the next item. In an area 100 wide starting at 0 with a
        // gap of 10, two items of 40 leave `x` at 100, so a third one wraps. `right() + 1` is the
        // true edge, because QRect's right is the last pixel inside.
        x += s.width() + m_espacioH;
        altoFila = qMax(altoFila, s.height());
    }
    if (filas) *filas = n;
    // `y` started below the top margin, so measuring from `rect.y()` already includes it and only
    // the bottom one is added.
    return y + altoFila - rect.y() + m.bottom();
}
