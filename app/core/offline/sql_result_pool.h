#pragma once
// The lists a repeated select gave last, kept by the worker between its runs. The caller usually lets a result go on
// its own thread (the UI's) after the next one arrived: while a list is also kept here, that costs the caller one
// count, and a later run empties the list here, its elements freed off the caller's thread, and fills it again in
// memory already in use instead of memory freshly mapped.
//
// Used on the worker thread only (a job holds it); the lists' data is shared with the callers through Qt's atomic
// counts. At most two lists are kept: the one given last, which may still be on its way to the caller, and the one
// before it.
#include <QList>

#include <array>
#include <utility>

template <typename T>
class SqlResultPool {
public:
    // An empty list with room for `expected`: a kept one that nobody else holds any more, else a new one.
    QList<T> take(qsizetype expected) {
        // The older first: the newer is the more likely to be still shown.
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            if (it->capacity() == 0 || !it->isDetached()) continue;
            QList<T> list = std::exchange(*it, QList<T>());
            list.clear();  // keeps its room
            list.reserve(expected);
            return list;
        }
        QList<T> list;
        list.reserve(expected);
        return list;
    }

    // Keeps `given` as the newest; the oldest goes, freed here when nobody else holds it.
    void keep(const QList<T>& given) {
        m_kept[1] = std::move(m_kept[0]);
        m_kept[0] = given;
    }

private:
    std::array<QList<T>, 2> m_kept;
};
