#pragma once
// The single-line field of the sign-in, gate and profile pages: an outlined box with a floating label,
// an optional trailing control and up to three lines of error text below. The calling screen owns the
// field (and with it the text) for as long as the screen lives; a render never rebuilds it.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPainter;

class AppTextField : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, email, number, decimal, phone, url };
    // What Enter does after the submit action: move to the next field, or end the input (focus leaves).
    enum class KeyboardAction { next, done };

    struct Options {
        QString label;
        bool obscured = false;
        std::optional<KeyboardType> keyboardType;  // plain text when absent
        KeyboardAction keyboardAction = KeyboardAction::done;
        QStringList autofillHints;
        std::function<void(const QString&)> onSubmitted;
        QWidget* trailing = nullptr;  // taken over by the field
        QString errorText;            // empty: no error
        QString prefix;               // before the text while the label floats ("$ ")
        QString hint;                 // shown in the empty field while it has focus
    };

    explicit AppTextField(Options options, QWidget* parent = nullptr);
    explicit AppTextField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);

    QString label() const { return m_label; }
    void setLabel(const QString& label);

    bool isObscured() const;
    void setObscured(bool obscured);

    QString errorText() const { return m_error; }
    void setErrorText(const QString& error);
    bool hasError() const { return !m_error.isEmpty(); }
    // Lines of error text shown at the current width (at most 3; the last one elided).
    int errorLineCount() const;

    // The trailing control (an eye button, a unit); the previous one is deleted.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }

    void setOnSubmitted(std::function<void(const QString&)> onSubmitted) { m_onSubmitted = std::move(onSubmitted); }
    KeyboardAction keyboardAction() const { return m_action; }
    QStringList autofillHints() const { return m_autofill; }

    // The label floats on the top border while the field has focus or content.
    bool labelFloating() const;

    QString prefix() const { return m_prefijo; }
    QString hint() const { return m_pista; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void textChanged(const QString& text);
    void submitted(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LineasError;
    LineasError lineasError(int width) const;
    void ubicar();
    void alEnviar();

    QLineEdit* m_edit;
    QWidget* m_trailing = nullptr;
    QString m_label;
    QString m_error;
    QString m_prefijo;
    QString m_pista;
    QStringList m_autofill;
    KeyboardAction m_action;
    std::optional<KeyboardType> m_tipoTeclado;
    std::function<void(const QString&)> m_onSubmitted;
};

// The outlined box and its label, resting inside or floating on the top border, that every input draws (this
// field and the drop-down CampoDesplegable), so that all are as high and labelled alike: a box kAltoCaja high
// under kMargenSuperior of room for the floating label.
struct MarcoDeCampo {
    static constexpr int kMargenSuperior = 8;
    static constexpr int kAltoCaja = 56;
    static constexpr int kRellenoIzq = 16;

    QString etiqueta;
    bool flotante = false;
    bool foco = false;
    bool error = false;
    qreal derechaEtiqueta = 0;   // where a resting label is elided
    qreal altoCaja = kAltoCaja;  // a multi-line field's box is taller; a resting label stays in its first kAltoCaja
};
void pintarMarcoDeCampo(QPainter& p, const QWidget& campo, const MarcoDeCampo& marco);
