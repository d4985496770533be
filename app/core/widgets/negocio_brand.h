#pragma once
// The product's brand: the application icon over "Morvantel", scaled from one size.
#include <QWidget>

class AssetImage;
class FittedLabel;

class NegocioBrand : public QWidget {
    Q_OBJECT
public:
    explicit NegocioBrand(int size = 112, QWidget* parent = nullptr);

    int brandSize() const { return m_tamano; }
    AssetImage* icono() const { return m_icono; }
    FittedLabel* titulo() const { return m_titulo; }

private:
    int m_tamano;
    AssetImage* m_icono;
    FittedLabel* m_titulo;
};
