// The product fee (termékdíj) of document lines: the fee rows of a line made
// from its item's fee data and kept in step with the line's quantity, and
// the dialog in which the user edits a line's rows and its take-over.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include "documents/entry/document_session.h"
#include "documents/entry/line_fields.h"
#include "documents/entry/raktarmozgas_termekdij_form.h"

namespace documents::entry {

using platform::Decimal;
using platform::db::DatasetState;
using namespace lines;

namespace {

// The table without its views for a scope.
class Csendben {
public:
    explicit Csendben(platform::db::Dataset& t) : m_t(t) { m_t.disableControls(); }
    ~Csendben() { m_t.enableControls(); }
    Csendben(const Csendben&) = delete;
    Csendben& operator=(const Csendben&) = delete;

private:
    platform::db::Dataset& m_t;
};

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

// The quantity a fee row counts on: the weight of the line for a rate per
// kilogram, the line's quantity for a rate per piece.
Decimal dijMennyiseg(const QString& egyseg, const Decimal& mennyiseg, const Decimal& egysegSuly)
{
    return egyseg.trimmed() == QLatin1String("db") ? mennyiseg : mennyiseg * egysegSuly;
}

} // namespace

void DocumentSession::TermekdijAktualizalas()
{
    platform::db::MemTable& sor = MemoryTable;
    platform::db::MemTable& dij = TermekdijMemoryTable;
    if (!sor.isActive() || sor.isEmpty() || !dij.isActive()) return;
    const int rmKod = num(sor, "kod");
    const Decimal mennyiseg = dec(sor, "mennyiseg");
    const Decimal egysegSuly = dec(sor, "egy_egyseg_sulya");
    bool dijkoteles = false;
    {
        Csendben csend(dij);
        // 1., 2. Every fee row of the item belongs to this line once: a row
        // is matched by the line and the item's row, so that a second line
        // of the same item gets rows of its own.
        auto tetelDij = m_dm.GetSQLResultTable(
            QStringLiteral("SELECT * FROM tetel_termekdij WHERE tetel_kod = $1::integer ORDER BY kod"),
            {num(sor, "tetel_kod")});
        for (tetelDij->first(); !tetelDij->eof(); tetelDij->next()) {
            dijkoteles = true;
            const int kod = num(*tetelDij, "kod");
            if (dij.locate(QStringLiteral("rm_kod;kod"), QVariantList{rmKod, kod})) continue;
            dij.append();
            setNum(dij, "kod", kod);
            setNum(dij, "rm_kod", rmKod);
            for (const char* f : {"termek_kod_kategoria", "termekdij_kod", "dijtetel_egysege"})
                setTxt(dij, f, txt(*tetelDij, f));
            setDec(dij, "termekdij_dijtetele", dec(*tetelDij, "termekdij_dijtetele"));
            // The required amounts: worked out again below.
            setDec(dij, "mennyiseg", Decimal());
            setDec(dij, "termekdij_osszege", Decimal());
            setDec(dij, "atvallalt_osszeg", Decimal());
            dij.post();
        }
        // 3. The quantity and amount of every row of the line.
        for (dij.first(); !dij.eof(); dij.next()) {
            if (num(dij, "rm_kod") != rmKod) continue;
            dijkoteles = true;
            const Decimal m = dijMennyiseg(txt(dij, "dijtetel_egysege"), mennyiseg, egysegSuly);
            const Decimal osszeg = dec(dij, "termekdij_dijtetele") * m;
            if (!fld(dij, "mennyiseg").isNull() && dec(dij, "mennyiseg") == m
                && !fld(dij, "termekdij_osszege").isNull() && dec(dij, "termekdij_osszege") == osszeg)
                continue;
            dij.edit();
            setDec(dij, "mennyiseg", m);
            setDec(dij, "termekdij_osszege", osszeg);
            dij.post();
        }
    }
    // 4. The line's flag; its post runs this once more and finds nothing to do.
    const int aktiv = dijkoteles ? 1 : 0;
    if (num(sor, "termekdij_aktiv") != aktiv) {
        if (sor.state() == DatasetState::Browse) sor.edit();
        setNum(sor, "termekdij_aktiv", aktiv);
        sor.post();
    }
}

void DocumentSession::TermekdijAdatlapExecute()
{
    platform::db::MemTable& sor = MemoryTable;
    platform::db::MemTable& dij = TermekdijMemoryTable;
    if (!sor.isActive() || sor.isEmpty() || !dij.isActive()) return;
    sor.checkBrowseMode();
    const int rmKod = num(sor, "kod");

    Traktarmozgas_termekdijForm dialog;
    // 1.
    dialog.TetelKod = num(sor, "tetel_kod");
    dialog.RmKod = rmKod;
    dialog.Mennyiseg = dec(sor, "mennyiseg");
    dialog.BizonylatSor = txt(sor, "Nev_teljes") + QStringLiteral(" (mennyiség: ")
        + dialog.Mennyiseg.toString().replace(u'.', u',') + QStringLiteral(")");
    // 2.
    platform::db::MemTable& atv = dialog.TermekdijAtvallalasMemoryTable;
    atv.append();
    setTxt(atv, "atvallalas_kod", txt(sor, "atvallalas_kod"));
    fld(atv, "atvallalt_osszeg").setValue(fld(sor, "atvallalt_osszeg").value());
    atv.post();
    // 3.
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
    // 4. Keys typed ahead do not reach the dialog.
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    if (termekdijDialogus) termekdijDialogus(dialog);
    else dialog.exec();
    // 5. Only OK changes the line.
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
    // 6.
    dij.locate(QStringLiteral("rm_kod"), rmKod);
}

} // namespace documents::entry
