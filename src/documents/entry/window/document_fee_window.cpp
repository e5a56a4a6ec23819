// The product fee dialog of a document line: the user edits the line's fee
// rows and its take-over; OK writes them back onto the line.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include "documents/entry/session/document_session.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/line_fields.h"
#include "documents/entry/window/raktarmozgas_termekdij_form.h"

namespace documents::entry {

using namespace lines;

namespace {

// Copies the current record of `from` into the current record of `to`,
// field by field by name; the key last.
void mezonkent(platform::db::Dataset& from, platform::db::Dataset& to)
{
    const QString kulcs = QStringLiteral("kod");
    for (const QString& nev : from.fieldNames()) {
        if (nev.compare(kulcs, Qt::CaseInsensitive) == 0) continue;
        if (platform::db::Field* f = to.findField(nev)) f->setValue(from.fieldByName(nev).value());
    }
    to.fieldByName(kulcs).setValue(from.fieldByName(kulcs).value());
}

} // namespace

void DocumentSession::TermekdijAdatlapExecute()
{
    platform::db::MemTable& sor = m_model.MemoryTable;
    platform::db::MemTable& dij = m_model.TermekdijMemoryTable;
    if (!sor.isActive() || sor.isEmpty() || !dij.isActive()) return;
    sor.checkBrowseMode();
    const int rmKod = num(sor, "kod");

    Traktarmozgas_termekdijForm dialog(m_dm);
    dialog.TetelKod = num(sor, "tetel_kod");
    dialog.RmKod = rmKod;
    dialog.Mennyiseg = dec(sor, "mennyiseg");
    dialog.BizonylatSor = txt(sor, "Nev_teljes") + QStringLiteral(" (mennyiség: ")
        + dialog.Mennyiseg.toString().replace(u'.', u',') + QStringLiteral(")");
    platform::db::MemTable& atv = dialog.TermekdijAtvallalasMemoryTable;
    atv.append();
    setTxt(atv, "atvallalas_kod", txt(sor, "atvallalas_kod"));
    fld(atv, "atvallalt_osszeg").setValue(fld(sor, "atvallalt_osszeg").value());
    atv.post();
    platform::db::MemTable& sorai = dialog.TermekdijMemoryTable;
    {
        Csendben csend(dij);
        // The rows come as they are: the code check is for what the user types.
        auto kodEllenorzesNelkul = fld(sorai, "termekdij_kod").detachOnValidate();
        for (dij.first(); !dij.eof(); dij.next()) {
            if (num(dij, "rm_kod") != rmKod) continue;
            sorai.append();
            mezonkent(dij, sorai);
            sorai.post();
        }
    }
    sorai.first();
    // Keys typed ahead do not reach the dialog.
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    if (termekdijDialogus) termekdijDialogus(dialog);
    else dialog.exec();
    // Only OK changes the line.
    if (dialog.result() == QDialog::Accepted) {
        Csendben csend(dij);
        for (dij.first(); !dij.eof();) {
            if (num(dij, "rm_kod") == rmKod) dij.deleteRecord();
            else dij.next();
        }
        for (sorai.first(); !sorai.eof(); sorai.next()) {
            dij.append();
            mezonkent(sorai, dij);
            dij.post();
        }
        sor.edit();
        setTxt(sor, "atvallalas_kod", txt(atv, "atvallalas_kod"));
        fld(sor, "atvallalt_osszeg").setValue(fld(atv, "atvallalt_osszeg").value());
        sor.post();
    }
    dij.locate(QStringLiteral("rm_kod"), rmKod);
}

} // namespace documents::entry
