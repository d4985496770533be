// The fair yardstick of the start-up benchmark: a bare Qt window of the program's size holding what the sign-in
// page shows at its simplest (a title, the two fields with their placeholders and the button), in the system's
// PT Sans, shown at once. Unlike ventana_pelada it draws text, so it starts the fonts as the program must.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont base(QStringLiteral("PT Sans"));
    base.setPixelSize(14);
    QApplication::setFont(base);

    QWidget ventana;
    ventana.setObjectName(QStringLiteral("ventanaDeIngreso"));
    ventana.setWindowTitle(QStringLiteral("Morvantel"));
    auto* columna = new QVBoxLayout(&ventana);
    columna->setContentsMargins(440, 0, 440, 0);
    columna->addStretch(1);
    auto* titulo = new QLabel(QStringLiteral("Iniciar sesión"));
    QFont fuenteTitulo = base;
    fuenteTitulo.setPixelSize(15);
    titulo->setFont(fuenteTitulo);
    columna->addWidget(titulo);
    auto* email = new QLineEdit;
    email->setPlaceholderText(QStringLiteral("Email"));
    columna->addWidget(email);
    auto* clave = new QLineEdit;
    clave->setPlaceholderText(QStringLiteral("Contraseña"));
    clave->setEchoMode(QLineEdit::Password);
    columna->addWidget(clave);
    columna->addWidget(new QPushButton(QStringLiteral("Ingresar")));
    columna->addStretch(1);

    ventana.move(10, 10);
    ventana.resize(1280, 720);
    ventana.show();
    return app.exec();
}
