// The tax-form program's data: the field list of a form (from its template
// file) and the values kept per form in the database, for the exports that
// write the program's import files.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringConverter>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include "data/dm.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/tax_forms.h"
#include "data/temp_folder.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"

namespace {

const QString kAnykNincs = QStringLiteral("???");
// The form's values pass through this file of the temporary folder, as in
// the values window: what is loaded is what the file holds.
const QString kAbevFields = QStringLiteral("abev_fields.txt");

// The template's text: UTF-8 when it reads as such, else the Windows code
// page the form program's own files come in.
QString anykTemplateText(const QByteArray& bytes)
{
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? IniFunct::FromCp1250(bytes) : text;
}

} // namespace

bool TaxFormsService::ANYK_ReadData(platform::db::MemTable& table, const QString& fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        IniFunct::ShowBox(QStringLiteral("Nem található az adatfeldolgozáshoz szökséges sablon fájl. (") + fileName
                              + u')',
                          IniFunct::DialogCaption());
        return false;
    }
    QStringList lines = anykTemplateText(file.readAll()).split(u'\n');
    file.close();
    table.close();
    table.open();
    table.disableControls();
    try {
        for (int i = 1; i < lines.size(); ++i) { // the first line is the header
            QString line = lines[i];
            if (line.endsWith(u'\r')) line.chop(1);
            if (line.isEmpty()) break;
            QStringList values;
            IniFunct::SplitToLines(u',', line, values);
            table.append();
            for (int f = 0; f < values.size() && f < table.fieldCount(); ++f) {
                // An empty value leaves the field empty, whatever its type.
                if (!values[f].isEmpty()) table.field(f).setValue(values[f]);
            }
            table.post();
        }
    } catch (...) {
        if (table.state() == platform::db::DatasetState::Insert) table.cancel();
        table.enableControls();
        throw;
    }
    table.enableControls();
    return true;
}

QString TaxFormsService::ANYK_GetSorszam_MezoNev(const QString& mezoNev)
{
    platform::db::MemTable& t = ANYK_kbmMemTable();
    if (!t.locate(QStringLiteral("MezoNeve"), mezoNev)) return kAnykNincs;
    return t.fieldByName(QStringLiteral("sorszam")).asString();
}

QString TaxFormsService::ANYK_GetSorszam_SorOszlop(int sor, int oszlop)
{
    platform::db::MemTable& t = ANYK_kbmMemTable();
    if (!t.locate(QStringLiteral("Sor;Oszlop"), QVariantList{sor, oszlop})) return kAnykNincs;
    return t.fieldByName(QStringLiteral("sorszam")).asString();
}

bool TaxFormsService::RefillANYKMezok(const QString& nev)
{
    m_dm.ANYKMezok.clear();
    const platform::db::Result r
        = m_dm.ZConnection.exec(QStringLiteral("SELECT mezok FROM _abev WHERE nev = $1 ORDER BY kod LIMIT 1"), {nev});
    const QString text = r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
    // A form without stored values writes and loads an empty file.
    const QString path = IniFunct::GetTempDir() + kAbevFields;
    bool ok = false;
    {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            const QByteArray bytes = text.toUtf8();
            ok = out.write(bytes) == bytes.size() && out.flush();
        }
    }
    QFile in(path);
    if (!ok || !in.open(QIODevice::ReadOnly)) {
        IniFunct::ShowBox(QStringLiteral("A(z) ") + nev
                              + QStringLiteral(" nyomtatvány mezőértékei nem tölthetők be: az átmeneti fájl (") + path
                              + QStringLiteral(") nem írható vagy nem olvasható."),
                          IniFunct::DialogCaption());
        return false;
    }
    QTextStream lines(&in);
    lines.setEncoding(QStringConverter::Utf8);
    while (!lines.atEnd())
        if (const QString line = lines.readLine(); !line.isEmpty()) m_dm.ANYKMezok << line;
    return true;
}

const QStringList& TaxFormsService::ANYKMezok() const
{
    return m_dm.ANYKMezok;
}

QString TaxFormsService::GetANYKMezo(const QString& nev)
{
    for (const QString& line : m_dm.ANYKMezok) {
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(nev, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

// ---- The data module's tax-form data is TaxFormsService's ---------------------------

TaxFormsService taxFormsOf(TDM& dm)
{
    return TaxFormsService(dm);
}

bool TDM::ANYK_ReadData(platform::db::MemTable& table, const QString& fileName)
{
    return taxFormsOf(*this).ANYK_ReadData(table, fileName);
}

QString TDM::ANYK_GetSorszam_MezoNev(const QString& mezoNev)
{
    return taxFormsOf(*this).ANYK_GetSorszam_MezoNev(mezoNev);
}

QString TDM::ANYK_GetSorszam_SorOszlop(int sor, int oszlop)
{
    return taxFormsOf(*this).ANYK_GetSorszam_SorOszlop(sor, oszlop);
}

bool TDM::RefillANYKMezok(const QString& nev)
{
    return taxFormsOf(*this).RefillANYKMezok(nev);
}

QString TDM::GetANYKMezo(const QString& nev)
{
    return taxFormsOf(*this).GetANYKMezo(nev);
}
