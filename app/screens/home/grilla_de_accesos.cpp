/*
 * Places the tiles by arithmetic instead of a Qt layout. The column count follows from the width
 * and the wide-page flag, and both the height asked for and the tile positions derive from it, so
 * the two must use the same count.
 */
#include "screens/home/grilla_de_accesos.h"

#include "core/breakpoints/breakpoints.h"
#include "screens/home/acceso_seccion.h"

// On a page that is not wide, a width equal to the threshold still gives two columns.
int columnasDeAccesos(bool paginaAncha, int anchoDisponible) {
    if (paginaAncha) return 4;
    return anchoDisponible > anchos::kCorteGrillaHome ? 3 : 2;
}

GrillaDeAccesos::GrillaDeAccesos(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grillaDeAccesos"));
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void GrillaDeAccesos::setAccesos(const QList<AccesoSeccion*>& accesos) {
    // The old tiles die before the new list is taken, so `accesos` must not repeat any of them.
    qDeleteAll(m_accesos);
    m_accesos = accesos;
    for (AccesoSeccion* a : m_accesos) {
        a->setParent(this);
        // A child added to a parent already on screen stays hidden until shown.
        a->show();
    }
    updateGeometry();
    colocar();
}

void GrillaDeAccesos::setPaginaAncha(bool ancha) {
    if (ancha == m_paginaAncha) return;
    m_paginaAncha = ancha;
    updateGeometry();
    colocar();
}

int GrillaDeAccesos::heightForWidth(int ancho) const {
    const int n = int(m_accesos.size());
    if (n == 0) return 0;
    const int columnas = columnasDeAccesos(m_paginaAncha, ancho);
    // Rounds up: 5 tiles in 3 columns make (5 + 2) / 3 = 2 rows, 2 * 62 + 12 = 136 high.
    const int filas = (n + columnas - 1) / columnas;
    return filas * AccesoSeccion::kAlto + (filas - 1) * kSeparacion;
}

QSize GrillaDeAccesos::sizeHint() const {
    const int ancho = 4 * 200 + 3 * kSeparacion;
    return {ancho, heightForWidth(ancho)};
}

QSize GrillaDeAccesos::minimumSizeHint() const { return {0, m_accesos.isEmpty() ? 0 : AccesoSeccion::kAlto}; }

void GrillaDeAccesos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    colocar();
}

void GrillaDeAccesos::colocar() {
    const int columnas = this->columnas();
    // At 600 wide, three columns are (600 - 24) / 3 = 192 each, and tile 4 lands in row 1, column
    // 1, at (204, 74). Pixels lost in the division stay free at the right.
    const int ancho = (width() - kSeparacion * (columnas - 1)) / columnas;
    for (int i = 0; i < m_accesos.size(); ++i) {
        const int fila = i / columnas, columna = i % columnas;
        m_accesos[i]->setGeometry(columna * (ancho + kSeparacion), fila * (AccesoSeccion::kAlto + kSeparacion), ancho,
                                  AccesoSeccion::kAlto);
    }
}
