#pragma once
// Chooses one payment-method code out of `opciones`: a segmented control, or a wrapping row of choice chips.
// It keeps no choice of its own: it reports a code through `alCambiar`, and the caller hands the chosen code
// back with setValor.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLayout;

class FormaPagoSelector : public QWidget {
    Q_OBJECT
public:
    using AlCambiar = std::function<void(const QString& codigo)>;
    enum class Forma { segmentos, chips };

    static constexpr int kAnchoSegmentos = 700;

    FormaPagoSelector(QString valor, AlCambiar alCambiar, QStringList opciones, bool preferirChips,
                      QWidget* parent = nullptr);

    // The layout rule: segments with fewer than 4 codes, or without the chips preference on a window at least
    // 700 wide; chips otherwise.
    static Forma formaPara(qsizetype opciones, bool preferirChips, int anchoVentana);

    void setValor(const QString& valor);
    const QString& valor() const { return m_valor; }
    Forma forma() const { return m_forma; }
    // The buttons, in the order of `opciones` (property "codigo").
    const QList<QAbstractButton*>& botones() const { return m_botones; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construir();
    void revisarForma();
    void marcar();
    void tocar(const QString& codigo);

    QString m_valor;
    AlCambiar m_alCambiar;
    QStringList m_opciones;
    bool m_preferirChips;
    Forma m_forma;
    QWidget* m_contenido = nullptr;
    QList<QAbstractButton*> m_botones;
    QPointer<QWidget> m_ventana;
};
