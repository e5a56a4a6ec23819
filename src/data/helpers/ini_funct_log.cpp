/*
 * Keeps the program's text log and turns database errors into sentences for the user. An entry
 * goes to the dialog service first, is then appended to one file in the data folder, and lands on
 * the standard error output when the file cannot take it. The translation does not depend on the
 * log: it searches for known constraint names and replaces the caller's message on a match.
 */
#include "data/ini_funct_log.h"

#include <cstdio>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include "data/ini_funct_settings.h"
#include "platform/core/owner_only_file.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace IniFunct {

QString LogFilePath()
{
    return DataDir() + QStringLiteral("Lumaro.log");
}

void WriteLog(const QString& message)
{
    WriteLog(message, QDateTime::currentDateTime());
}

void WriteLog(const QString& message, const QDateTime& at)
{
    // A test script fails on a technical error nobody expected; a batch
    // run notes it.
    platform::ui::dialogService().logged(message);
    QString stamp = at.date().toString(QStringLiteral("yyyy.MM.dd."));
    // A time of exactly midnight is taken as a date without a time, so the stamp then holds the
    // date alone.
    if (at.time() != QTime(0, 0)) stamp += u' ' + at.time().toString(QStringLiteral("hh:mm:ss"));
    const QByteArray entry = (stamp + u'\n' + message + QStringLiteral("\n\n")).toUtf8();
    const QString path = LogFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The log also keeps audit entries the database refused: its owner's only.
    QFile f(path);
    if (platform::openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Append) && f.write(entry) == entry.size()
        && f.flush())
        return;
    // Reached when the file cannot be opened, takes fewer bytes than the entry has, or cannot be
    // flushed. The whole entry is printed, even if a part of it is already in the file.
    std::fputs(entry.constData(), stderr);
    std::fflush(stderr);
}

// Leaves `message` as it was when no name matches, so a caller can preset a general text.
void TranslateDbError(const QString& errorText, QString& message)
{
    static const QString itemSentence =
        QStringLiteral("A művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén.");
    static const QString uniqueSentence = QStringLiteral(
        "A művelet hatására a szabadkészlet negatívba lépne az egyik tétel egyednyilvántartásán belül.");
    struct Row {
        const char* name;
        const QString* sentence;
    };
    static const Row rows[] = {
        {"tetel_raktar_ch1", &itemSentence},         {"tetel_raktar_ch2", &itemSentence},
        {"tetel_raktar_ch3", &itemSentence},         {"tetel_raktar_egyedi_ch1", &uniqueSentence},
        {"tetel_raktar_egyedi_ch2", &uniqueSentence}, {"tetel_raktar_egyedi_ch3", &uniqueSentence},
        {"raktar_mozgas_ch1", &itemSentence},
    };
    for (const Row& r : rows) {
        // Whole names only: "tetel_raktar_ch1" must not be found inside
        // "tetel_raktar_ch10" or in the serial table's names.
        const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9_])") + QLatin1String(r.name)
                                    + QStringLiteral("(?![A-Za-z0-9_])"));
        if (re.match(errorText).hasMatch()) message = *r.sentence;
    }
}

void TranslateDbError(const platform::db::DbError& error, QString& message)
{
    // The bare constraint name is preferred; the full error text is searched only when the error
    // carries no name.
    TranslateDbError(error.constraintName().isEmpty() ? QString::fromUtf8(error.what()) : error.constraintName(), message);
}

} // namespace IniFunct
