#include "core/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int espacio) : QLayout(parent), m_espacio(espacio) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }
int FlowLayout::count() const { return int(m_items.size()); }
QLayoutItem* FlowLayout::itemAt(int index) const { return m_items.value(index); }
QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const { return disponer(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    QSize s;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One run as wide as everything.
    int ancho = 0;
    int alto = 0;
    int visibles = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        ancho += item->sizeHint().width();
        alto = std::max(alto, item->sizeHint().height());
        ++visibles;
    }
    if (visibles > 1) ancho += (visibles - 1) * m_espacio;
    const QMargins m = contentsMargins();
    return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    disponer(rect, true);
}

int FlowLayout::disponer(const QRect& rect, bool aplicar) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int y = area.y();
    QList<QLayoutItem*> run;
    int anchoDeRun = 0;
    int altoDeRun = 0;
    // Each run's items are centred on its height.
    const auto cerrarRun = [&] {
        int x = area.x();
        for (QLayoutItem* item : std::as_const(run)) {
            const QSize s = item->sizeHint();
            if (aplicar) item->setGeometry(QRect(QPoint(x, y + (altoDeRun - s.height()) / 2), s));
            x += s.width() + m_espacio;
        }
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        if (!run.isEmpty() && anchoDeRun + m_espacio + s.width() > area.width()) {
            cerrarRun();
            y += altoDeRun + m_espacio;
            run.clear();
            anchoDeRun = 0;
            altoDeRun = 0;
        }
        anchoDeRun += (run.isEmpty() ? 0 : m_espacio) + s.width();
        altoDeRun = std::max(altoDeRun, s.height());
        run << item;
    }
    cerrarRun();
    return y + altoDeRun - rect.y() + m.bottom();
}
