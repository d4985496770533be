#pragma once
// A drop-down in the look of AppTextField, so that every input of a form is as high and labelled alike: the
// same outlined box and floating label (resting inside while nothing is chosen), the chosen item where a
// field's text goes, and an arrow at the right. Otherwise a plain QComboBox (items, data, signals).
//   auto* rol = new CampoDesplegable(QStringLiteral("Rol"), columna);
//   rol->addItem(QStringLiteral("Empleado"), UserModel::kRolCajero);
#include <QComboBox>

class CampoDesplegable : public QComboBox {
    Q_OBJECT
public:
    explicit CampoDesplegable(const QString& etiqueta, QWidget* parent = nullptr);

    QString etiqueta() const { return m_etiqueta; }
    // The label floats on the top border while an item is chosen or the drop-down has focus.
    bool labelFloating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString m_etiqueta;
};
