#pragma once
// The ids of a result's rows, in its order, kept packed: one buffer with their UTF-8 one after another and where
// each ends. 200,000 ids are two blocks of memory to fill and to free, not 200,000 strings.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class IdsDeFilas {
public:
    qsizetype size() const { return m_fines.size(); }
    bool isEmpty() const { return m_fines.isEmpty(); }

    // Room for `ids` ids of `bytes` bytes in all.
    void reserve(qsizetype ids, qsizetype bytes) {
        m_fines.reserve(ids);
        m_texto.reserve(bytes);
    }
    void append(QByteArrayView utf8) {
        m_texto.append(utf8);
        m_fines.append(quint32(m_texto.size()));
    }
    // Gives back the room a much shorter result than expected did not use.
    void squeeze() {
        if (m_fines.capacity() > 2 * m_fines.size() + 64) {
            m_fines.squeeze();
            m_texto.squeeze();
        }
    }

    QByteArrayView utf8(qsizetype i) const {
        const quint32 desde = i == 0 ? 0 : m_fines[i - 1];
        return QByteArrayView(m_texto.constData() + desde, qsizetype(m_fines[i] - desde));
    }
    QString at(qsizetype i) const { return QString::fromUtf8(utf8(i)); }

private:
    QByteArray m_texto;
    // Where each id ends in m_texto (4 bytes an id; a result's ids stay far below 4 GB).
    QList<quint32> m_fines;
};
