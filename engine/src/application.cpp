#include "engine/application.h"

#include <QStringDecoder>

namespace engine {

QStringList commandLineArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc && argv; ++i) {
        // UTF-8 whatever the system's code page: the hosts hand the arguments over as UTF-8.
        QStringDecoder decode(QStringDecoder::Utf8);
        QString text = decode(QByteArrayView(argv[i] ? argv[i] : ""));
        if (decode.hasError()) text.clear();
        arguments << text;
    }
    return arguments;
}

}  // namespace engine
