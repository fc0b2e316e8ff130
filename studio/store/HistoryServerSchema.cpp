/*
 * Turns the forms built into the program into history migrations. Each form's script is decoded as
 * UTF-8 and split into its statements. The list is built on the first call and then kept for the
 * rest of the run.
 */
#include "studio/store/HistoryServerSchema.h"

#include "studio/store/HistoryServerForms.h"

#include <QStringList>

namespace qlx::studio {

std::vector<QString> SqlStatements(const QString& AScript)
{
    std::vector<QString> statements;
    QString statement;
    for (const QString& line : AScript.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("--")))
            continue;
        // Only blank lines and lines that start with "--" are dropped, and always the whole line.
        // Kept lines join the statement with their own indentation.
        statement += (statement.isEmpty() ? QString() : QStringLiteral("\n")) + line;
        if (trimmed.endsWith(u';')) {
            // Cuts from the last ';' to the end of the line. Example: "SELECT 1;  " has 11
            // characters with ';' at index 8, so 3 are removed, leaving "SELECT 1".
            statement.chop(statement.size() - statement.lastIndexOf(u';'));
            statements.push_back(statement.trimmed());
            statement.clear();
        }
    }
    // A script whose last statement has no closing ';' still yields that statement.
    if (!statement.trimmed().isEmpty())
        statements.push_back(statement.trimmed());
    return statements;
}

const THistoryMigrations& HistoryServerMigrations()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const THistoryMigrations migrations = [] {
        THistoryMigrations forms;
        for (const THistoryServerForm& form : HistoryServerForms())
            forms.push_back({form.Version, SqlStatements(QString::fromUtf8(form.Script))});
        return forms;
    }();
    return migrations;
}

} // namespace qlx::studio
