// The yardstick of the start-up benchmark: a bare Qt window of the program's size, shown at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("ventanaPelada"));
    ventana.setWindowTitle(QStringLiteral("Morvantel"));
    ventana.move(10, 10);
    ventana.resize(1280, 720);
    ventana.show();
    return app.exec();
}
