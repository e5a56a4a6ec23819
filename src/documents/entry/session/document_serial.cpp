// The serial/lot units of the document lines: the split dialog of one line,
// the automatic split, the identifier pick of the line panel and the unit
// row a new row belongs to.

#include <QtCore/QSet>

#include "data/egyed_valaszto.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/egyed_felosztas.h"
#include "documents/entry/session/egyed_sor.h"
#include "documents/entry/session/entry_windows.h"
#include "platform/decimal/decimal.h"

namespace documents::entry {

namespace {

// The column that ties a unit row to its document line; it holds the line's kod.
const QString kRmKod = QStringLiteral("rm_kod");

// A null reads as 0, so a row without a code and a row with code 0 are treated alike. The split
// below relies on this to recognise new rows.
int egesz(const platform::db::Dataset& t, const char* mezo)
{
    const platform::db::Field& f = t.fieldByName(QString::fromLatin1(mezo));
    return f.isNull() ? 0 : int(f.asInteger());
}

bool szerkesztett(const platform::db::Dataset& t)
{
    return t.state() == DatasetState::Edit || t.state() == DatasetState::Insert;
}

// Stands the unit table on the line's first row; false when it has none.
bool sorara(MemTable& e, int rmKod)
{
    if (!e.isActive() || e.isEmpty()) return false;
    // A unit row that already belongs to the line is kept, so the cursor does not jump from the
    // second unit to the first. A row still being edited does not qualify and goes through
    // checkBrowseMode first.
    if (egesz(e, "rm_kod") == rmKod && e.state() == DatasetState::Browse) return true;
    e.checkBrowseMode();
    return e.locate(kRmKod, rmKod);
}

// Deletes every unit row of a line.
// The line takes the sum of its unit rows and is posted.
void egyedMennyiseg(MemTable& sor, const Decimal& osszeg)
{
    // A line already in edit or insert keeps its state, so the values typed so far are posted
    // together with the sum.
    if (!szerkesztett(sor)) sor.edit();
    sor.fieldByName(QStringLiteral("egyed_mennyiseg")).setValue(QVariant::fromValue(osszeg));
    sor.post();
}

} // namespace

void DocumentSession::EgyediMemoryTableAfterInsert()
{
    // A new unit row belongs to the line that is current at that moment. Without a line rm_kod
    // stays unset. The split routines write rm_kod themselves after their append.
    if (m_model.MemoryTable.isActive() && !m_model.MemoryTable.isEmpty())
        m_model.EgyediMemoryTable.fieldByName(kRmKod).setValue(egesz(m_model.MemoryTable, "kod"));
}

void DocumentSession::TetelEgyediKarbantartasExecute()
{
    MemTable& sor = m_model.MemoryTable;
    MemTable& e = m_model.EgyediMemoryTable;
    // The first line of a document may still be unposted. The table counts as empty then, but its
    // insert state shows that there is a line to split.
    if (!sor.isActive() || (sor.isEmpty() && sor.state() != DatasetState::Insert)) return;
    const int rmKod = egesz(sor, "kod");

    // The dialog works on its own table, d.Tabla. The document's unit rows change only when it
    // returns true, so cancelling leaves the split as it was.
    EgyedFelosztas d(m_dm);
    d.szallitosTetelKod = egesz(sor, "szallitos_tetel_kod");
    d.egyediSzallitorol = egesz(sor, "egyedi_szallitorol") == 1;
    d.tetelKod = egesz(sor, "tetel_kod");
    d.rmKod = rmKod;
    d.mennyiseg = sor.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
    d.forrasRaktar = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    d.celRaktar = headerInt(m_model.FejMemoryTable, "cel_raktar_kod");
    d.forrasBizonylatFajta = headerInt(m_model.FejMemoryTable, "forras_bizonylat_fajta");
    d.raktarIrany = RaktarIrany;
    d.interactive = true; // the dialog is always a window on screen
    // The last identifier is carried from one dialog to the next. It is taken back even after a
    // cancelled dialog, and ClearTempTable empties it for a new document.
    d.utolsoAzonosito = EgyediDialogusSzoveg;

    // The line's rows into the dialog.
    e.checkBrowseMode();
    for (e.first(); !e.eof(); e.next()) {
        // The unit table holds the units of all lines together, so the rows of the other lines
        // have to be skipped by hand.
        if (egesz(e, "rm_kod") != rmKod) continue;
        d.Tabla.appendRecord({e.fieldByName(QStringLiteral("kod")).value(), rmKod,
                              e.fieldByName(QStringLiteral("egyedi_azonosito")).value(),
                              e.fieldByName(QStringLiteral("Mennyiseg")).value(),
                              e.fieldByName(QStringLiteral("szabad")).value(),
                              e.fieldByName(QStringLiteral("szallitos_tetel_kod")).value()});
    }
    d.Tabla.first();

    bool ok = false;
    // A handler set on the session takes precedence over the window. With neither of them, or when
    // the session is not interactive, ok stays false and nothing is changed.
    if (egyediDialogus) {
        ok = egyediDialogus(d);
    } else if (m_interactive && entryWindows().egyediFelosztas) {
        ok = entryWindows().egyediFelosztas(d);
    }
    EgyediDialogusSzoveg = d.utolsoAzonosito;

    // The dialog's rows back onto the line.
    if (ok) {
        // Closes a row still being typed in the dialog, so that it is counted below.
        d.Tabla.checkBrowseMode();
        QSet<int> maradnak;
        // Collects the codes of the units that stay. A row added in the dialog has no code and
        // goes in as 0.
        for (d.Tabla.first(); !d.Tabla.eof(); d.Tabla.next()) maradnak << egesz(d.Tabla, "kod");
        e.first();
        while (!e.eof()) {
            // After a delete the next row is already current, so only a kept row steps on.
            // Stepping in both cases would skip the row behind each deleted one.
            if (egesz(e, "rm_kod") == rmKod && !maradnak.contains(egesz(e, "kod"))) e.deleteRecord();
            else e.next();
        }
        Decimal osszeg;
        for (d.Tabla.first(); !d.Tabla.eof(); d.Tabla.next()) {
            const int kod = egesz(d.Tabla, "kod");
            // A known code updates its row, anything else becomes a new one. If the line had units
            // 7 and 8 and the dialog returns 7 with quantity 2 and a new one with 3, then 8 has
            // been deleted, 7 is edited, one row is appended and the line gets 5.
            if (kod != 0 && e.locate(QStringLiteral("kod"), kod)) e.edit();
            else e.append();
            e.fieldByName(kRmKod).setValue(rmKod);
            // The columns have the same names in both tables, so one list serves for reading and
            // writing.
            for (const char* mezo : {"egyedi_azonosito", "Mennyiseg", "szabad", "szallitos_tetel_kod"})
                e.fieldByName(QString::fromLatin1(mezo)).setValue(d.Tabla.fieldByName(QString::fromLatin1(mezo)).value());
            e.post();
            osszeg += d.Tabla.fieldByName(QStringLiteral("Mennyiseg")).asDecimal();
        }
        egyedMennyiseg(sor, osszeg);
    }
    // Runs after a cancel too, because copying the rows into the dialog has moved the unit table's
    // cursor.
    sorara(e, rmKod);
}

void DocumentSession::Egyedfelosztsautomatikusan1Click()
{
    MemTable& sor = m_model.MemoryTable;
    MemTable& e = m_model.EgyediMemoryTable;
    if (!sor.isActive() || sor.isEmpty()) return;
    const int forras = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    sor.checkBrowseMode();
    e.checkBrowseMode();
    // The loop walks through all lines, so the user's current line is remembered and restored at
    // the end.
    const auto vissza = sor.bookmark();
    for (sor.first(); !sor.eof(); sor.next()) {
        if (egesz(sor, "egyedi") != 1) continue;
        const Decimal mennyiseg = sor.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        // Asked per line, for the line's item in the header's source warehouse. A line of 3 is
        // filled when the item has a single unit with 5 free, and left alone when only 2 are free
        // or there are two units.
        const QList<egyedvalaszto::EgyedSor> egyedek =
            egyedvalaszto::Egyedek(m_dm, egesz(sor, "tetel_kod"), forras, 0);
        // Several units, or too little of the one: left for the dialog.
        if (egyedek.size() != 1 || mennyiseg > egyedek[0].szabad) continue;
        const int rmKod = egesz(sor, "kod");
        // The old rows go first. Otherwise a second run would add another row for the same
        // quantity.
        egyedSoraiTorlese(e, rmKod);
        e.append();
        e.fieldByName(kRmKod).setValue(rmKod);
        e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(egyedek[0].egyedi_azonosito);
        e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(mennyiseg));
        e.post();
        // One unit covers the whole line, so its unit total equals the line's quantity.
        egyedMennyiseg(sor, mennyiseg);
    }
    sor.gotoBookmark(vissza);
}

void DocumentSession::DBEdit_egyedi_azonositoButtonClick()
{
    const int forras = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    // Without a source warehouse there is no stock to pick a unit from.
    if (forras == 0 || !m_model.MemoryTable.isActive()) return;
    TTetelEgyediInfo info;
    if (!egyedvalaszto::Valaszt(m_dm, egesz(m_model.MemoryTable, "tetel_kod"), forras, 0, info)) return;
    // The current line's unit row, also when another line's row is current.
    MemTable& e = m_model.EgyediMemoryTable;
    if (!sorara(e, egesz(m_model.MemoryTable, "kod"))) return;
    // The row stays in edit after the identifier is written. It is closed when the unit table is
    // next brought back to browse, as sorara does before it moves.
    e.edit();
    e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(info.egyedi_azonosito);
}

bool DocumentSession::DBEdit_egyedi_azonositoKeyDown(int key)
{
    if (key != Qt::Key_F2) return false;
    DBEdit_egyedi_azonositoButtonClick();
    // F2 counts as used even when the pick was cancelled or could not start.
    return true;
}

void DocumentSession::DBEdit_egyedi_azonosito_visible(bool flag) { EgyediAzonositoLathato = flag; }

} // namespace documents::entry
