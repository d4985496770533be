#include "engine/application.h"

#include <QStringDecoder>

namespace engine {

QStringList commandLineArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc && argv; ++i) {
        QStringDecoder decode(QStringDecoder::System);
        QString text = decode(QByteArrayView(argv[i] ? argv[i] : ""));
        if (decode.hasError()) text.clear();
        arguments << text;
    }
    return arguments;
}

}  // namespace engine
