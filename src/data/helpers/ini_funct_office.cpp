/*
 * Lets the user edit stored documents in LibreOffice or OpenOffice Writer. The content is written
 * to a file in the temporary folder, Writer runs until its window is closed, and the file is read
 * back and compared with what was written. A database field, a byte array or a text document can
 * be the source, and each takes over the result. Another function joins two rich texts by way of
 * RTF.
 */
#include "data/ini_funct_office.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextDocumentWriter>

#include "data/ini_funct_process.h"
#include "data/temp_folder.h"
#include "platform/core/user_error.h"
#include "platform/db/dataset.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/dialog_service.h"

namespace IniFunct {

namespace {

// Replaces the characters that are not allowed in file names, slashes included, so that a document
// name cannot point into another folder.
QString fileName(const QString& name)
{
    QString out = name;
    for (QChar c : {u'\\', u'/', u':', u'*', u'?', u'"', u'|', u'<', u'>'}) out.replace(c, u'_');
    return out;
}

QByteArray fieldBytes(const platform::db::Field& field)
{
    if (field.isNull()) return QByteArray();
    return field.type() == platform::db::FieldType::Bytes ? field.asBytes() : field.asString().toUtf8();
}

void setFieldBytes(platform::db::Field& field, const QByteArray& bytes)
{
    platform::db::Dataset& ds = field.dataset();
    // A value can be set only in an editing state, so the dataset is switched to it when needed.
    // The record is not posted here; that is left to the caller.
    if (ds.state() != platform::db::DatasetState::Edit && ds.state() != platform::db::DatasetState::Insert) ds.edit();
    if (field.type() == platform::db::FieldType::Bytes)
        field.setValue(bytes);
    else
        field.setValue(QString::fromUtf8(bytes));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as empty, the same as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts Writer on `path` and waits until its window is closed: its exit
// code, -1 when it is missing or could not be started.
int runWriter(const QString& path)
{
    const QString program = OfficeProgram();
    if (program.isEmpty()) return -1;
    // A profile folder of its own keeps this Writer apart from an office already open on the
    // desktop. Otherwise the running office would take over the document and the new process would
    // end at once, before the editing is done.
    const QString profile = GetTempDir() + QStringLiteral("office-profile");
    QDir().mkpath(profile);
    return RunProcessHere(program,
                          {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                           QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--writer"), path},
                          true);
}

// The file's text before and after the editor: a change is told by the
// content, so that a save within the file time's resolution counts too.
struct Edited {
    int exitCode = -1;
    bool changed = false;
    QByteArray bytes;
};

Edited editFile(const QString& path, const QByteArray& before)
{
    Edited e;
    e.exitCode = runWriter(path);
    // On a failed run the file is not read, so `changed` stays false and `bytes` empty.
    if (e.exitCode != 0) return e;
    e.bytes = readFile(path);
    e.changed = e.bytes != before;
    return e;
}

} // namespace

QString OfficeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Returns 0 when the file could not be written or Writer failed, 1 when the text is unchanged and
// 2 when the new text was put into the field.
int EditRtfInWordPad(const QString& name, platform::db::Field& field)
{
    const QString path = GetTempDir() + fileName(name) + QStringLiteral(".rtf");
    const QByteArray before = fieldBytes(field);
    if (!writeFile(path, before)) return 0;
    const Edited e = editFile(path, before);
    if (e.exitCode != 0) return 0;
    if (!e.changed) return 1;
    setFieldBytes(field, e.bytes);
    return 2;
}

int EditRtfBytesInWordPad(const QString& name, QByteArray& rtf)
{
    // Each call gets its own folder, so two edits under the same name do not share a file. The
    // folder is deleted on return, so the result has to be in memory by then.
    QTemporaryDir dir(GetTempDir() + QStringLiteral("rtf-XXXXXX"));
    if (!dir.isValid()) return 0;
    const QString path = dir.filePath(fileName(name) + QStringLiteral(".rtf"));
    if (!writeFile(path, rtf)) return 0;
    const Edited e = editFile(path, rtf);
    if (e.exitCode != 0) return 0;
    if (!e.changed) return 1;
    rtf = e.bytes;
    return 2;
}

int EditRichEditInWordPad(const QString& name, QTextDocument& document)
{
    SetWordPadOptions(10);
    {
        // Clears the indents and margins in the caller's document itself, before it is exported,
        // so they stay cleared even if the editing then fails.
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setTextIndent(0);
        f.setLeftMargin(0);
        f.setRightMargin(0);
        all.mergeBlockFormat(f);
    }
    const QString path = GetTempDir() + fileName(name) + QStringLiteral(".rtf");
    const QByteArray before = platform::rtf::writeRtf(document);
    if (!writeFile(path, before)) return 0;
    const Edited e = editFile(path, before);
    if (e.exitCode != 0) return 0;
    if (!platform::rtf::readRtf(e.bytes, document)) document.clear();
    // Unlike the other editors, this one does not report an unchanged text: 2 means that Writer
    // ended normally.
    return 2;
}

// Accepts the margins 0 and 10 with a result of 0 and answers -2 to others.
int SetWordPadOptions(int margin)
{
    // Writer keeps its own page settings in the document: nothing to write.
    return margin == 0 || margin == 10 ? 0 : -2;
}

void AppendRtf(const QTextDocument& source, QTextCursor& target)
{
    // Through RTF, as the text would travel between two rich edits.
    QTextDocument carried;
    // Both checks come before the first change, so the target is untouched when the exception is
    // thrown.
    if (!platform::rtf::readRtf(platform::rtf::writeRtf(source), carried) || target.isNull())
        throw platform::UserError(QStringLiteral("Error appending RTF data."));
    // The edit block makes the insertion a single undo step.
    target.beginEditBlock();
    target.insertFragment(QTextDocumentFragment(&carried));
    target.endEditBlock();
}

QString OfficeFilePath(const QString& name, bool html)
{
    // The path depends only on the name and the kind, so a caller can find the edited file again
    // later.
    return GetTempDir() + fileName(name) + (html ? QStringLiteral(".html") : QStringLiteral(".odt"));
}

int EditBlobInOpenOffice(const QString& name, platform::db::Field& field, bool reload, bool html)
{
    const QString path = OfficeFilePath(name, html);
    QByteArray before = fieldBytes(field);
    if (before.isEmpty()) {
        // An empty document of the kind asked for is the starting point.
        QTextDocument empty;
        QTextDocumentWriter writer(path, html ? QByteArray("html") : QByteArray("odf"));
        writer.write(&empty);
        // The empty document is read back as the basis of comparison; otherwise closing Writer
        // without a change would look like an edit and fill the empty field.
        before = readFile(path);
    } else {
        writeFile(path, before);
    }
    const QString program = OfficeProgram();
    const int rc = program.isEmpty() ? -1 : runWriter(path);
    if (rc == -1) {
        platform::ui::showMessage(QStringLiteral("Hiba: Hiányzó OpenOffice/LibreOffice !\n\nA hibátlan működés "
                                                 "érdekében telepítse az LibreOffice vagy az OpenOffice valamelyikét!"));
        return -1;
    }
    // Without `reload` the field is left alone and the edited text remains in the file. 1 also
    // stands for an unchanged text, and 2 for a stored one.
    if (!reload) return 1;
    const QByteArray after = readFile(path);
    if (after == before) return 1;
    setFieldBytes(field, after);
    return 2;
}

} // namespace IniFunct
