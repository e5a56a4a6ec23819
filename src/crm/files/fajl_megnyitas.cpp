/*
 * Hands a stored file to the desktop's program as a temporary copy and stores what comes back
 * changed. megnyitas() takes the row and the bytes from the store, masolatNev() makes the copy's
 * name and masolatIrasa() writes it. The SHA-256 of the bytes as opened then decides whether
 * anything changed, and lets the store refuse to overwrite somebody else's newer version. The
 * temporary folder lives until megnyitas() returns, so the result has to carry whatever must
 * outlast it.
 */
#include "crm/files/fajl_megnyitas.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include "crm/files/fajl_tar.h"
#include "data/ini_funct_open.h"
#include "data/ini_funct_process.h"
#include "data/message_box.h"
#include "data/temp_folder.h"
#include "platform/core/owner_only_file.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"

namespace crm {

QString masolatNev(const FajlSor& row)
{
    QString name;
    for (const QChar c : row.nev) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char(' ') || QStringLiteral("-_.()").contains(c);
        name += plain ? c : QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    // A name with nothing left gets a fixed one: "..." with the extension PDF ends as fajl.pdf.
    name = name.trimmed().left(100);
    if (name.isEmpty()) name = QStringLiteral("fajl");
    static const QRegularExpression ext(QStringLiteral("^[A-Z0-9]{1,20}$"));
    if (ext.match(row.kiterjesztes).hasMatch()) name += QLatin1Char('.') + row.kiterjesztes.toLower();
    return name;
}

bool masolatIrasa(const QString& path, const QByteArray& content, QString* error)
{
    // The stored files are the firm's papers: the copy is its owner's alone
    // (0600), and a link planted under its name is not followed.
    QSaveFile f(path);
    // QSaveFile writes to a file beside the target and renames it in commit(); a short write stops
    // before that, so no partial copy appears under path.
    if (!platform::openOwnerOnly(f) || f.write(content) != content.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

MegnyitasEredmeny megnyitas(FajlTar& tar, int kod)
{
    MegnyitasEredmeny out;
    const auto row = tar.row(kod);
    // A missing row and a refused read leave as exceptions; the failures after them are reported
    // in out.
    if (!row) throw platform::UserError(QStringLiteral("A fájlt közben törölték."));
    const QByteArray content = tar.content(kod); // the read right is checked here
    const QByteArray opened = FajlTar::sha256(content);
    out.fajlnev = masolatNev(*row);

    // A folder of its own (mode 0700) per opening: no other file of the same
    // type is overwritten, and nothing is left behind.
    QTemporaryDir dir(IniFunct::GetTempDir() + QStringLiteral("fajl-XXXXXX"));
    if (!dir.isValid()) {
        out.kimenet = MegnyitasEredmeny::Hiba;
        out.uzenet = QStringLiteral("Hiba a megnyitáskor.\n\nNem hozható létre ideiglenes mappa.");
        return out;
    }
    const QString path = dir.filePath(out.fajlnev);
    QString error;
    if (!masolatIrasa(path, content, &error)) {
        out.kimenet = MegnyitasEredmeny::Hiba;
        out.uzenet = QStringLiteral("Hiba a megnyitáskor.\n\n") + error;
        return out;
    }
    // Opens by path anew on each call, so a program that saved by replacing the file is read too.
    const auto readBack = [&path](bool& ok) {
        QFile f(path);
        ok = f.open(QIODevice::ReadOnly);
        return ok ? f.readAll() : QByteArray();
    };

    const IniFunct::OpenAndWaitResult run = IniFunct::OpenAndWait(path);
    if (run.outcome == IniFunct::OpenAndWaitResult::NotStarted) {
        out.kimenet = MegnyitasEredmeny::Hiba;
        out.uzenet = QStringLiteral("Hiba a megnyitáskor.\n\nA hibás sor:\n") + run.commandLine();
        return out;
    }
    bool ok = false;
    QByteArray now = readBack(ok);
    if (run.outcome == IniFunct::OpenAndWaitResult::Finished && run.exitCode != 0) return out; // failed: keep nothing
    // With exit code 0, a return after 400 ms and the same hash counts as handed on; 400 ms with a
    // changed hash goes on to the write-back, and 5000 ms unchanged ends as Valtozatlan.
    const bool handedOn = run.outcome == IniFunct::OpenAndWaitResult::NoApplication
        || (run.elapsedMs < kAtadoProgramMs && ok && FajlTar::sha256(now) == opened);
    if (handedOn) {
        // The program only passed the file on (or none is set for its
        // type): the desktop opens it, and the user says when done.
        if (!IniFunct::ShellOpen(path)) {
            out.kimenet = MegnyitasEredmeny::Hiba;
            out.uzenet = QStringLiteral("Hiba a megnyitáskor.\n\nA hibás sor:\nxdg-open ") + path;
            return out;
        }
        // Returning before the user is done would remove dir while the copy is still being edited.
        IniFunct::ShowBox(QStringLiteral("Ha végzett a szerkesztéssel, nyomja meg az OK gombot."),
                          IniFunct::DialogCaption());
        now = readBack(ok);
    }
    if (!ok || FajlTar::sha256(now) == opened) return out;
    try {
        // The hash lets the store notice a version saved meanwhile. On refusal the edited bytes go
        // out in tartalom, because the copy is deleted on return.
        tar.writeBack(kod, now, opened);
        out.kimenet = MegnyitasEredmeny::Visszairva;
    } catch (const platform::UserError& e) {
        out.kimenet = MegnyitasEredmeny::Elutasitva;
        out.uzenet = e.text();
        out.tartalom = now;
    } catch (const platform::db::DbError& e) {
        out.kimenet = MegnyitasEredmeny::Elutasitva;
        out.uzenet = QStringLiteral("A fájl visszaírása nem sikerült: ") + e.message();
        out.tartalom = now;
    }
    return out;
}

} // namespace crm
