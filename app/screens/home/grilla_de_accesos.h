#pragma once
// The shortcut grid of the home page: tiles left to right in rows, 12 pixels apart both ways, every tile
// as wide as the columns allow. Four columns on a wide page; otherwise three when the grid has more than
// 520 pixels, else two.
#include <QList>
#include <QWidget>

class AccesoSeccion;

int columnasDeAccesos(bool paginaAncha, int anchoDisponible);

class GrillaDeAccesos : public QWidget {
    Q_OBJECT
public:
    explicit GrillaDeAccesos(QWidget* parent = nullptr);

    // The tiles (ownership taken; the previous ones are deleted).
    void setAccesos(const QList<AccesoSeccion*>& accesos);
    QList<AccesoSeccion*> accesos() const { return m_accesos; }

    void setPaginaAncha(bool ancha);
    int columnas() const { return columnasDeAccesos(m_paginaAncha, width()); }

    static constexpr int kSeparacion = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void colocar();

    QList<AccesoSeccion*> m_accesos;
    bool m_paginaAncha = false;
};
