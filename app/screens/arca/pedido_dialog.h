#pragma once
// The certificate request ready to take to ARCA: its text, copied to the clipboard or saved to a file.
// A save that fails puts the text on the clipboard instead, silently.
#include "core/platform/clipboard.h"
#include "core/platform/file_dialogs.h"
#include "core/widgets/dialog_host.h"

#include <QFont>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class PedidoDialog : public DialogCard {
    Q_OBJECT
public:
    PedidoDialog(QString csr, QString archivo, Clipboard& portapapeles, FileDialogs& archivos,
                 QWidget* parent = nullptr);

    // The 11-pixel monospaced font of a request or certificate text.
    static QFont fuenteMonoespaciada();

    void copiar();
    void guardar();

    QPlainTextEdit* texto() const { return m_texto; }
    QPushButton* botonCopiar() const { return m_copiar; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonListo() const { return m_listo; }

private:
    QString m_csr;
    QString m_archivo;
    Clipboard& m_portapapeles;
    FileDialogs& m_archivos;
    QPlainTextEdit* m_texto;
    QPushButton* m_copiar;
    QPushButton* m_guardar;
    QPushButton* m_listo;
};
