#pragma once
// Typed conditions, orderings and limits of selects, updates and deletes. Values are always bound
// parameters: the SQL text holds only column names and placeholders.
#include "core/offline/sql_value.h"

#include <QList>
#include <QString>

#include <optional>

// A condition with its bound values. Combine with &&, || and !.
class SqlFilter {
public:
    // Every row.
    static SqlFilter all();
    // No row.
    static SqlFilter none();
    // A condition written by hand for what the typed columns cannot say. The SQL text must be a constant of the
    // program with "?" placeholders; every outside value goes in args.
    static SqlFilter raw(QString sql, QList<SqlValue> args = {});

    const QString& sql() const { return m_sql; }
    const QList<SqlValue>& args() const { return m_args; }

    friend SqlFilter operator&&(const SqlFilter& a, const SqlFilter& b);
    friend SqlFilter operator||(const SqlFilter& a, const SqlFilter& b);
    friend SqlFilter operator!(const SqlFilter& a);

private:
    SqlFilter(QString sql, QList<SqlValue> args) : m_sql(std::move(sql)), m_args(std::move(args)) {}
    QString m_sql;
    QList<SqlValue> m_args;
};

struct SqlOrder {
    QString column;  // SQL name
    bool descending = false;
};

// One column of a table, typed by its kind (QString, qint64, bool or QDateTime), for conditions and orderings.
template <typename T>
class SqlColumn {
public:
    constexpr explicit SqlColumn(const char* name) : m_name(name) {}
    QString name() const { return QString::fromLatin1(m_name); }

    SqlFilter equals(const T& v) const { return compare("=", v); }
    SqlFilter notEquals(const T& v) const { return compare("<>", v); }
    SqlFilter lessThan(const T& v) const { return compare("<", v); }
    SqlFilter lessOrEqual(const T& v) const { return compare("<=", v); }
    SqlFilter greaterThan(const T& v) const { return compare(">", v); }
    SqlFilter greaterOrEqual(const T& v) const { return compare(">=", v); }
    SqlFilter isNull() const { return SqlFilter::raw(quoted() + QStringLiteral(" IS NULL")); }
    SqlFilter isNotNull() const { return SqlFilter::raw(quoted() + QStringLiteral(" IS NOT NULL")); }
    SqlFilter isIn(const QList<T>& values) const {
        if (values.isEmpty()) return SqlFilter::none();
        QList<SqlValue> args;
        QStringList marks;
        for (const T& v : values) {
            args << toSqlValue(v);
            marks << QStringLiteral("?");
        }
        return SqlFilter::raw(
            quoted() + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
            std::move(args));
    }
    // SQL LIKE with a bound pattern ("%" any run, "_" one character; ASCII letters match in either case).
    SqlFilter like(const QString& pattern) const requires std::is_same_v<T, QString> {
        return SqlFilter::raw(quoted() + QStringLiteral(" LIKE ?"), {pattern});
    }
    // The column contains the text (taken literally: "%", "_" and "\" in it match themselves; ASCII letters match in
    // either case, as LIKE does).
    SqlFilter contains(const QString& text) const requires std::is_same_v<T, QString> {
        return SqlFilter::raw(quoted() + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                              {QStringLiteral("%") + escapeLike(text) + QStringLiteral("%")});
    }

    SqlOrder asc() const { return {name(), false}; }
    SqlOrder desc() const { return {name(), true}; }

private:
    QString quoted() const { return QLatin1Char('"') + name() + QLatin1Char('"'); }
    SqlFilter compare(const char* op, const T& v) const {
        return SqlFilter::raw(quoted() + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"), {toSqlValue(v)});
    }
    static QString escapeLike(QString text) {
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        return text;
    }
    const char* m_name;
};

// What a select reads: a condition, an ordering (SQLite's own order when empty), a limit and an offset.
struct SqlQuery {
    std::optional<SqlFilter> where = std::nullopt;
    QList<SqlOrder> orderBy = {};
    std::optional<qint64> limit = std::nullopt;
    std::optional<qint64> offset = std::nullopt;
};
