/*
 * Arranges items in lines that wrap at the available width. `distribuir` does the work in one
 * pass, either measuring for `heightForWidth` or placing for `setGeometry`, so the height promised
 * and the height used follow the same line breaks. Items that report themselves empty, such as
 * hidden widgets, take neither room nor gap.
 */
#include "core/widgets/fila_envolvente.h"

#include <QWidget>

#include <algorithm>

FilaEnvolvente::FilaEnvolvente(QWidget* parent, int espacioHorizontal, int espacioVertical, Reparto reparto)
    : QLayout(parent), m_espacioH(espacioHorizontal), m_espacioV(espacioVertical), m_reparto(reparto) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, not the widgets they wrap, which belong to their parent widget.
FilaEnvolvente::~FilaEnvolvente() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FilaEnvolvente::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FilaEnvolvente::itemAt(int indice) const {
    // Qt walks a layout by index until it gets null, so an index out of range must answer null.
    return indice >= 0 && indice < m_items.size() ? m_items.at(indice) : nullptr;
}

QLayoutItem* FilaEnvolvente::takeAt(int indice) {
    return indice >= 0 && indice < m_items.size() ? m_items.takeAt(indice) : nullptr;
}

// Only the width matters for measuring; the zero height of the rectangle is never read.
int FilaEnvolvente::heightForWidth(int ancho) const { return distribuir(QRect(0, 0, ancho, 0), false); }

QSize FilaEnvolvente::minimumSize() const {
    QSize s;
    // Since every item can have a line to itself, the narrowest usable width is that of the widest
    // minimum.
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FilaEnvolvente::sizeHint() const {
    // Everything on one line.
    int ancho = 0;
    int visibles = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        ancho += item->sizeHint().width();
        ++visibles;
    }
    const QMargins m = contentsMargins();
    // Gaps go between visible items only: three items 50 wide with a gap of 10 give 150 + 20 =
    // 170. With none visible, the max keeps the count of gaps from going to -1.
    ancho += std::max(0, visibles - 1) * m_espacioH + m.left() + m.right();
    return QSize(ancho, heightForWidth(ancho));
}

void FilaEnvolvente::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    distribuir(rect, true);
}

int FilaEnvolvente::distribuir(const QRect& rect, bool colocar) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> visibles;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) visibles << item;

    int y = area.y();
    int i = 0;
    while (i < visibles.size()) {
        // A line takes items while they fit; it always takes at least one.
        int fin = i;
        int ancho = 0;
        int alto = 0;
        while (fin < visibles.size()) {
            const QSize s = visibles[fin]->sizeHint();
            // The gap counts only from the second item on. In a width of 100 with a gap of 10,
            // items of 40, 40 and 30 give 40, then 90, then 130, so the third starts the next
            // line.
            const int con = ancho + (fin > i ? m_espacioH : 0) + s.width();
            if (fin > i && con > area.width()) break;
            ancho = con;
            alto = std::max(alto, s.height());
            ++fin;
        }
        if (colocar) {
            const int n = fin - i;
            const int sobra = std::max(0, area.width() - ancho);
            // Spare width is shared among the gaps in whole pixels: 11 spare over two gaps adds 5
            // to each, and the pixel left over is taken up by the last item, which is placed from
            // the right edge.
            const int entre = m_reparto == Reparto::aLosExtremos && n > 1 ? sobra / (n - 1) : 0;
            int x = area.x();
            for (int k = i; k < fin; ++k) {
                QSize s = visibles[k]->sizeHint();
                // An item wider than the line is cut to the line's width instead of running past
                // it.
                s.setWidth(std::min(s.width(), area.width()));
                int dy = 0;
                if (m_vertical & Qt::AlignBottom)
                    dy = alto - s.height();
                else if (m_vertical & Qt::AlignVCenter)
                    dy = (alto - s.height()) / 2;
                // The last item of a spread line ends exactly at the right edge.
                if (entre > 0 && k == fin - 1) x = area.right() + 1 - s.width();
                visibles[k]->setGeometry(QRect(QPoint(x, y + dy), s));
                x += s.width() + m_espacioH + entre;
            }
        }
        // The vertical gap is added only when another line follows, so the height has no trailing
        // gap.
        y += alto + (fin < visibles.size() ? m_espacioV : 0);
        i = fin;
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}
