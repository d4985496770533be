/*
 * Turns a table's declaration into SQL text, and a value set into a write that is built first and
 * executed later. The select prefix is put together once in the constructor, while insert texts
 * are cached per set of columns, so only the bound values differ between rows. The write factories
 * pair each "?" with one entry of an argument list in the same order, which is the rule every
 * builder here has to keep. Running a write executes its statement and then, if there is a
 * fallback and nothing was changed, the fallback.
 */
#include "core/offline/sql_table_info.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/sqlite_connection.h"

namespace {
// Quoting lets a name coincide with an SQL keyword. The name is wrapped as it stands, so it must
// not contain a double quote.
QString quote(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Every kind except Text is stored as INTEGER; for Boolean, definitionSql narrows the range with a
// CHECK.
QString storage(SqlKind kind) { return kind == SqlKind::Text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER"); }

// Appends the values to args in the same pass that collects the names, so the n-th placeholder of
// the returned text belongs to the n-th value added.
SqlText insertSql(const SqlTableInfo& table, const SqlColumnMap& columns, SqlTableInfo::InsertVerb verb,
                  QList<SqlValue>& args) {
    QStringList names;
    names.reserve(columns.size());
    args.reserve(args.size() + columns.size());
    for (const auto& [name, value] : columns) {
        names << name;
        args << value;
    }
    return SqlText(table.insertSql(verb, names));
}
}  // namespace

// An underscore is dropped and only marks the next character for upper case, so "a__b" gives "aB",
// "_id" gives "Id" and a trailing underscore disappears.
QString sqlCamelCase(const QString& sqlName) {
    QString out;
    bool upper = false;
    for (const QChar c : sqlName) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        out += upper ? c.toUpper() : c;
        upper = false;
    }
    return out;
}

QString SqlColumnInfo::definitionSql() const {
    QString sql = quote(name) + QLatin1Char(' ') + storage(kind) +
                  (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    // SQLite accepts AUTOINCREMENT only inside the column definition, so such a key is declared
    // here and createSql leaves out its separate PRIMARY KEY clause.
    if (autoIncrement) sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (!defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + defaultSql;
    if (kind == SqlKind::Boolean) sql += QStringLiteral(" CHECK (") + quote(name) + QStringLiteral(" IN (0, 1))");
    return sql;
}

SqlTableInfo::SqlTableInfo(QString name, QList<SqlColumnInfo> columns)
    : m_name(std::move(name)), m_columns(std::move(columns)) {
    int keys = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].primaryKey) {
            m_key = i;
            ++keys;
        }
    }
    // Checked only where Qt assertions are enabled. Without them a declaration with no key would
    // use column 0, and one with several would use the last.
    Q_ASSERT_X(keys == 1, "SqlTableInfo", "every table has a single-column key");
    Q_ASSERT_X(m_columns.size() < 63, "SqlTableInfo", "a set of columns fits the bits of insertText");
    QStringList names;
    names.reserve(m_columns.size());
    for (const auto& c : m_columns) names << quote(c.name);
    // Columns are listed by name instead of "*", so result position i is m_columns[i] whatever
    // order the existing table has.
    m_selectAll =
        QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quote(m_name);
}

// The comparison is exact, including case, although SQLite itself ignores ASCII case in column
// names. Gives -1 for an unknown column.
int SqlTableInfo::indexOf(const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name == column) return i;
    }
    return -1;
}

QStringList SqlTableInfo::requiredColumns() const {
    QStringList out;
    for (const auto& c : m_columns) {
        if (c.requiredOnInsert()) out << c.name;
    }
    return out;
}

QString SqlTableInfo::createSql() const {
    QStringList parts;
    for (const auto& c : m_columns) parts << c.definitionSql();
    const auto& key = keyColumn();
    if (!key.autoIncrement) parts << QStringLiteral("PRIMARY KEY (") + quote(key.name) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quote(m_name) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::pair<QString, QList<SqlValue>> SqlTableInfo::selectSql(const SqlQuery& query) const {
    QString sql = m_selectAll;
    // Filled in the order the placeholders appear in the text: condition, limit, offset.
    QList<SqlValue> args;
    if (query.where) {
        sql += QStringLiteral(" WHERE ") + query.where->sql();
        args += query.where->args();
    }
    if (!query.orderBy.isEmpty()) {
        QStringList terms;
        for (const auto& o : query.orderBy) {
            // A column name cannot be a bound parameter, so it is checked against the declaration
            // before it enters the text. SQLite may also read an unknown double-quoted name as a
            // string literal, which would sort by a constant instead of failing.
            if (indexOf(o.column) < 0)
                throw DatabaseException(QStringLiteral("%1 no tiene la columna %2").arg(m_name, o.column));
            terms << quote(o.column) + (o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (query.limit || query.offset) {
        // SQLite needs a LIMIT before an OFFSET; -1 is no limit.
        sql += QStringLiteral(" LIMIT ?");
        // With an offset of 20 and no limit, this gives LIMIT -1 OFFSET 20.
        args << SqlValue(query.limit.value_or(-1));
        if (query.offset) {
            sql += QStringLiteral(" OFFSET ?");
            args << SqlValue(*query.offset);
        }
    }
    return {sql, args};
}

std::pair<QString, QList<SqlValue>> SqlTableInfo::countSql(const std::optional<SqlFilter>& where) const {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + quote(m_name);
    QList<SqlValue> args;
    if (where) {
        sql += QStringLiteral(" WHERE ") + where->sql();
        args = where->args();
    }
    return {sql, args};
}

QString SqlTableInfo::insertSql(InsertVerb verb, const QStringList& columns) const {
    // The key: one bit per declared column, in order, and the top bit for rowid.
    quint64 mask = 0;
    // Moves only forward through the declaration, so one pass matches names given in declared
    // order. With columns a, b, c declared, {a, c} sets bits 0 and 2, mask 5.
    int next = 0;
    for (const QString& name : columns) {
        if (name == QLatin1String("rowid")) {
            mask |= kRowidBit;
            continue;
        }
        while (next < m_columns.size() && m_columns[next].name != name) ++next;
        // Reached for an undeclared or repeated name, or one out of order, such as {c, a}. The
        // mask would lose the caller's order, and the values are bound in that order, so the text
        // is built directly and not cached.
        if (next >= m_columns.size()) return buildInsertSql(verb, columns);
        mask |= quint64(1) << next++;
    }
    return insertText(verb, mask).sql();
}

SqlText SqlTableInfo::insertText(InsertVerb verb, quint64 columns) const {
    auto& texts = m_insertCache->texts[verb == InsertVerb::Insert ? 0 : 1];
    // Held across lookup and insertion, so threads asking for the same set at once build its text
    // once and never see the hash while it changes.
    std::lock_guard lock(m_insertCache->mutex);
    auto it = texts.find(columns);
    if (it == texts.end()) {
        QStringList names;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (columns & (quint64(1) << i)) names << m_columns[i].name;
        }
        // Rowid goes last, matching the order insertSql expects from its callers; the values must
        // follow it.
        if (columns & kRowidBit) names << QStringLiteral("rowid");
        it = texts.insert(columns, SqlText(buildInsertSql(verb, names)));
    }
    return it.value();
}

QString SqlTableInfo::buildInsertSql(InsertVerb verb, const QStringList& columns) const {
    QString sql = (verb == InsertVerb::Insert ? QStringLiteral("INSERT") : QStringLiteral("INSERT OR REPLACE")) +
                  QStringLiteral(" INTO ") + quote(m_name);
    // SQLite has no syntax for an empty column list, so a row made only of defaults needs this
    // form.
    if (columns.isEmpty()) return sql + QStringLiteral(" DEFAULT VALUES");
    QStringList names, marks;
    for (const QString& name : columns) {
        names << quote(name);
        marks << QStringLiteral("?");
    }
    return sql + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

SqlWrite SqlWrite::insert(const SqlTableInfo& table, const SqlColumnMap& columns) {
    SqlWrite w;
    w.m_sql = insertSql(table, columns, SqlTableInfo::InsertVerb::Insert, w.m_args);
    w.m_tables = {table.name()};
    return w;
}

SqlWrite SqlWrite::insertOrReplace(const SqlTableInfo& table, const SqlColumnMap& columns) {
    SqlWrite w;
    w.m_sql = insertSql(table, columns, SqlTableInfo::InsertVerb::InsertOrReplace, w.m_args);
    w.m_tables = {table.name()};
    return w;
}

SqlWrite SqlWrite::insertOrUpdate(const SqlTableInfo& table, const SqlColumnMap& columns) {
    // Without UPSERT (SQLite 3.24): update the row of the key, and insert when the update matched none.
    const QString key = table.keyColumn().name;
    const SqlValue* keyValue = nullptr;
    for (const auto& [name, value] : columns) {
        if (name == key) keyValue = &value;
    }
    // Without a key value there is no row to look for, so this becomes a plain insert.
    if (!keyValue) return insert(table, columns);
    SqlWrite w;
    QStringList sets;
    for (const auto& [name, value] : columns) {
        if (name == key) continue;
        sets << quote(name) + QStringLiteral(" = ?");
        w.m_args << value;
    }
    // With only the key present the update still counts the row, so the insert does not run for an existing key.
    if (sets.isEmpty()) sets << quote(key) + QStringLiteral(" = ") + quote(key);
    // For {id: 7, name: "x"} with key id, this sets "name" where "id" matches, with arguments "x",
    // 7; the fallback insert binds 7, "x". The key's value therefore goes last here, after the SET
    // values. A NULL key equals no row, so the insert runs.
    w.m_sql =
        SqlText(QStringLiteral("UPDATE ") + quote(table.name()) + QStringLiteral(" SET ") +
                sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quote(key) + QStringLiteral(" = ?"));
    w.m_args << *keyValue;
    w.m_fallbackSql = insertSql(table, columns, SqlTableInfo::InsertVerb::Insert, w.m_fallbackArgs);
    w.m_tables = {table.name()};
    return w;
}

SqlWrite SqlWrite::update(const SqlTableInfo& table, const SqlColumnMap& columns, const SqlFilter& where) {
    SqlWrite w;
    // An empty SET list would be a syntax error. The write returned has no text and no tables, and
    // run gives zeros for it.
    if (columns.isEmpty()) return w;
    QStringList sets;
    for (const auto& [name, value] : columns) {
        sets << quote(name) + QStringLiteral(" = ?");
        w.m_args << value;
    }
    w.m_sql = SqlText(QStringLiteral("UPDATE ") + quote(table.name()) + QStringLiteral(" SET ") +
                      sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where.sql());
    // The condition's values follow the SET values, as their placeholders do in the text.
    w.m_args += where.args();
    w.m_tables = {table.name()};
    return w;
}

SqlWrite SqlWrite::remove(const SqlTableInfo& table, const SqlFilter& where) {
    SqlWrite w;
    w.m_sql = SqlText(QStringLiteral("DELETE FROM ") + quote(table.name()) + QStringLiteral(" WHERE ") + where.sql());
    w.m_args = where.args();
    w.m_tables = {table.name()};
    return w;
}

// The tables are taken as given and not derived from the text, so the caller must list each one
// the statement writes.
SqlWrite SqlWrite::custom(QString sql, QList<SqlValue> args, QSet<QString> tables) {
    SqlWrite w;
    w.m_sql = SqlText(std::move(sql));
    w.m_args = std::move(args);
    w.m_tables = std::move(tables);
    return w;
}

SqlWriteResult SqlWrite::run(SqliteConnection& connection) const {
    SqlWriteResult result;
    if (m_sql.isEmpty()) return result;
    const auto span = [](const QList<SqlValue>& args) {
        return std::span<const SqlValue>(args.constData(), size_t(args.size()));
    };
    result.changes = connection.execute(m_sql, span(m_args));
    // SQLite counts a matched row as changed even when its values stay the same, so zero means the
    // key was not found.
    if (!m_fallbackSql.isEmpty() && result.changes == 0)
        result.changes = connection.execute(m_fallbackSql, span(m_fallbackArgs));
    // Read after either statement, so it describes this write only if an insert ran; after an
    // update or a delete it can still be the id of an earlier insert.
    result.lastInsertRowid = connection.lastInsertRowid();
    return result;
}
