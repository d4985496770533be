#include "screens/arca/arca_paso.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

class ArcaPaso::Circulo : public QWidget {
public:
    Circulo(int numero, QWidget* parent) : QWidget(parent), m_numero(numero) {
        setObjectName(QStringLiteral("circulo"));
        setFixedSize(2 * kRadio, 2 * kRadio);
    }
    void setHecho(bool hecho) {
        m_hecho = hecho;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::color(m_hecho ? AppColors::success : AppColors::primary));
        p.drawEllipse(QRectF(rect()));
        const QColor blanco(Qt::white);
        if (m_hecho) {
            const QPixmap check = pixmapMaterial(QStringLiteral("check"), blanco, 18, devicePixelRatioF());
            p.drawPixmap(QRect((width() - 18) / 2, (height() - 18) / 2, 18, 18), check);
        } else {
            p.setPen(blanco);
            p.setFont(AppFonts::estilo(Texto::cuerpoFuerte));
            p.drawText(rect(), Qt::AlignCenter, QString::number(m_numero));
        }
    }

private:
    int m_numero;
    bool m_hecho = false;
};

ArcaPaso::ArcaPaso(int numero, const QString& titulo, QWidget* contenido, QWidget* parent)
    : QFrame(parent), m_numero(numero), m_contenido(contenido) {
    setObjectName(QStringLiteral("paso%1").arg(numero));
    setProperty("tarjeta", true);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 18, 20, 18);
    col->setSpacing(14);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(Espacio::m);
    m_circulo = new Circulo(numero, this);
    fila->addWidget(m_circulo);
    m_titulo = etiquetaDeTema(titulo, AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo, this, "titulo");
    fila->addWidget(m_titulo, 1);
    col->addLayout(fila);
    m_contenido->setParent(this);
    col->addWidget(m_contenido);
    m_opacidad = new QGraphicsOpacityEffect(this);
    m_opacidad->setOpacity(1.0);
    setGraphicsEffect(m_opacidad);
    setEstado(false, true);
}

void ArcaPaso::setEstado(bool hecho, bool habilitado) {
    m_hecho = hecho;
    m_habilitado = habilitado;
    m_circulo->setHecho(hecho);
    m_contenido->setVisible(habilitado);
    m_opacidad->setOpacity(habilitado ? 1.0 : 0.5);
    m_opacidad->setEnabled(!habilitado);
}

qreal ArcaPaso::opacidad() const { return m_opacidad->isEnabled() ? m_opacidad->opacity() : 1.0; }

QString ArcaPaso::titulo() const { return m_titulo->text(); }
