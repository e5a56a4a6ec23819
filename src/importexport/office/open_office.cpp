/*
 * Holds one sheet in memory for all reads and writes: OpenDocument or NewSpreadsheet fills it, the
 * calc methods reach it through document(), SaveDocumentAs writes it out and CloseDocument drops
 * it. With no sheet held, document() throws, so a load or a new sheet must come first. The
 * LibreOffice window is a separate process given only the file's path, so changes made in memory
 * do not appear in it.
 */
#include "importexport/office/open_office.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include "platform/core/user_error.h"

QString TFormat::BackslashToSlash(const QString& path)
{
    QString s = path;
    s.replace(u'\\', u'/');
    return s;
}

TOpenOffice::TOpenOffice() = default;

TOpenOffice::~TOpenOffice()
{
    // A window shown to the user is the user's to close: it is left running.
    if (m_shown) m_shown->setParent(nullptr);
    // release() takes the process out of the unique_ptr first, because destroying a running
    // QProcess kills its program. From then on the finished signal frees the object. A process
    // that has already ended stays owned and is deleted with this object.
    if (m_shown && m_shown->state() != QProcess::NotRunning) {
        QProcess* p = m_shown.release();
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }
}

void TOpenOffice::Connect()
{
    m_connected = true;
}

void TOpenOffice::Disconnect()
{
    m_connected = false;
}

void TOpenOffice::OpenDocument(const QString& fileName, bool hidden)
{
    QString error;
    std::optional<platform::cells::Sheet> s = platform::cells::ReadFirstSheet(fileName, options, &error);
    if (!s) throw platform::UserError(error);
    // Reached only after a good read, so a failed open leaves the earlier document in place.
    m_document = std::move(s);
    if (hidden) return;
    QString program = options.soffice.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice"))
                                                : options.soffice;
    // Having no program to run is no error here: the sheet is loaded, only no window appears.
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) return;
    // A profile of our own: the file opens in a window of this run, whose
    // end tells that the user closed it.
    const QString profile = QDir(options.workFolder.isEmpty() ? QDir::tempPath() : options.workFolder)
                                .filePath(QStringLiteral("lumaro-office-profile"));
    m_shown = std::make_unique<QProcess>();
    m_shown->start(program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                             QStringLiteral("--norestore"), QFileInfo(fileName).absoluteFilePath()});
    m_shownFile = fileName;
}

void TOpenOffice::NewSpreadsheet(bool)
{
    m_document = platform::cells::Sheet{};
}

void TOpenOffice::SaveDocumentAs(const QString& fileName)
{
    QString error;
    if (!platform::cells::writeOds(fileName, document(), &error)) throw platform::UserError(error);
}

void TOpenOffice::CloseDocument()
{
    m_document.reset();
}

QString TOpenOffice::FileNameToURL(const QString& path)
{
    // The slashes are turned first because QUrl reads a backslash as a separator only on Windows.
    return QUrl::fromLocalFile(TFormat::BackslashToSlash(path)).toString();
}

platform::cells::Sheet& TOpenOffice::document()
{
    if (!m_document) throw platform::UserError(QStringLiteral("Nincs megnyitott dokumentum."));
    return *m_document;
}

const platform::cells::Sheet& TOpenOffice::document() const
{
    if (!m_document) throw platform::UserError(QStringLiteral("Nincs megnyitott dokumentum."));
    return *m_document;
}

bool TOpenOffice::shownWindowOpen() const
{
    return m_shown && m_shown->state() != QProcess::NotRunning;
}

QString TOpenOfficeCalc::GetCellString(int column, int row) const
{
    // Callers pass the column first, the sheet takes the row first. Cell C5 is (2, 4) here and
    // cell(4, 2) in the sheet.
    return document().cell(row, column);
}

platform::Decimal TOpenOfficeCalc::GetCellValue(int column, int row) const
{
    return document().at(row, column).number().value_or(platform::Decimal(0));
}

const platform::cells::Cell& TOpenOfficeCalc::GetCell(int column, int row) const
{
    return document().at(row, column);
}

void TOpenOfficeCalc::SetCellString(int column, int row, const QString& text)
{
    document().set(row, column, platform::cells::Cell::text(text));
}

void TOpenOfficeCalc::FindCells(int column, int row, const QString& text)
{
    FoundCells.clear();
    // Every string contains the empty text, so without this return each cell would be a hit.
    if (text.isEmpty()) return;
    const platform::cells::Sheet& s = document();
    for (int r = 0; r < s.rowCount(); ++r) {
        if (row != -1 && r != row) continue;
        const auto& cells = s.cells[size_t(r)];
        // The bound comes from the row itself, so a short row is not read past its end.
        for (int c = 0; c < int(cells.size()); ++c) {
            if (column != -1 && c != column) continue;
            const QString& shown = cells[size_t(c)].shown;
            if (shown.contains(text, Qt::CaseInsensitive)) FoundCells.push_back({r, c, shown});
        }
    }
}

void TOpenOfficeCalc::FindCellsInColumn(int column, const QString& text)
{
    FindCells(column, -1, text);
}

namespace uOpenOffice {

bool IsFrameOpen(const TOpenOffice& office, const QString& text)
{
    // The folder is left out of the comparison, which is case-sensitive, unlike FindCells: "Lista"
    // is not found in "lista.ods".
    return office.shownWindowOpen() && QFileInfo(office.shownFile()).fileName().contains(text);
}

} // namespace uOpenOffice
