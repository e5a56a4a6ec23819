#include "platform/cells/cell_reader.h"

#include <cmath>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <freexl.h>

namespace platform::cells {

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= rows[size_t(row)].size()) return {};
    return rows[size_t(row)][column];
}

namespace {

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// A number as a sheet shows it without a format: integers without a
// fraction, others with the digits the double keeps ('.' as separator,
// whatever the process locale).
QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qlonglong(v));
    return QString::number(v, 'g', 15);
}

std::optional<Sheet> readXls(const QString& path, QString* error)
{
    const void* handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        setError(error, QStringLiteral("not a readable .xls file: ") + path);
        return std::nullopt;
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};

    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
        setError(error, QStringLiteral("the file has no sheet: ") + path);
        return std::nullopt;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK) {
        setError(error, QStringLiteral("the sheet's size cannot be read: ") + path);
        return std::nullopt;
    }
    Sheet sheet;
    sheet.rows.reserve(rowCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                setError(error, QStringLiteral("a cell cannot be read: ") + path);
                return std::nullopt;
            }
            switch (v.type) {
            case FREEXL_CELL_INT: row << QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: row << numberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row << QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            default: row << QString(); break;
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace

std::optional<Sheet> ReadFirstSheet(const QString& path, const ReadOptions& options, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        setError(error, QStringLiteral("file not found: ") + path);
        return std::nullopt;
    }
    if (info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) return readXls(path, error);

    // Another format: LibreOffice writes an .xls copy into a folder of our
    // own, with a profile of its own there so that a LibreOffice the user
    // has open is neither used nor disturbed.
    const QString base = options.workFolder.isEmpty() ? QDir::tempPath() : options.workFolder;
    QDir().mkpath(base);
    QTemporaryDir work(QDir(base).filePath(QStringLiteral("cells-XXXXXX")));
    if (!work.isValid()) {
        setError(error, QStringLiteral("no work folder for the conversion under ") + base);
        return std::nullopt;
    }
    QString program = options.soffice;
    if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        setError(error, QStringLiteral("LibreOffice (soffice) is not installed"));
        return std::nullopt;
    }
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    QProcess p;
    p.setProgram(program);
    p.setArguments({QStringLiteral("-env:UserInstallation=")
                        + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                    QStringLiteral("xls"), QStringLiteral("--outdir"), outDir, info.absoluteFilePath()});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted() || !p.waitForFinished(options.conversionTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        setError(error, QStringLiteral("the conversion by LibreOffice did not finish: ") + path);
        return std::nullopt;
    }
    const QString converted = QDir(outDir).filePath(info.completeBaseName() + QStringLiteral(".xls"));
    if (p.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(converted)) {
        setError(error, QStringLiteral("LibreOffice could not convert ") + path + QStringLiteral(": ")
                            + QString::fromLocal8Bit(p.readAll()).trimmed());
        return std::nullopt;
    }
    return readXls(converted, error);
}

} // namespace platform::cells
