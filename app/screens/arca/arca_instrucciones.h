#pragma once
// How to obtain the ARCA certificate, for the test or the production environment: an expandable section,
// open at first, of numbered rows.
#include <QStringList>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

class ArcaInstrucciones : public QWidget {
    Q_OBJECT
public:
    explicit ArcaInstrucciones(bool produccion, QWidget* parent = nullptr);

    void setProduccion(bool produccion);
    bool produccion() const { return m_produccion; }
    bool abierta() const;
    QString titulo() const;
    QToolButton* encabezado() const { return m_encabezado; }

    // The rows, in order, completed with the tax agency's website (the MORVANTEL_ARCA_WEB_URL build setting).
    static QStringList filas(bool produccion);
    static QString sitioDeArca();

private:
    void construirFilas();

    bool m_produccion;
    QToolButton* m_encabezado;
    QWidget* m_cuerpo;
    QVBoxLayout* m_filas;
};
