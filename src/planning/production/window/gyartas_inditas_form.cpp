/*
 * Edits one production sheet and runs it. The lines live in m_lap.sorok, mirrored by the grid's
 * rows under the same index, while the header values stay in the controls until lap() joins the
 * two into one GyartasLap. A run takes that copy through ellenoriz, builds the requirement from
 * it, has the user accept it in the requirement window, and then hands both to futtat under a
 * progress window. FormShow calls reset(), which fills the controls with the user's defaults.
 * Closing asks first while the sheet has lines.
 */
#include "planning/production/window/gyartas_inditas_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/pick_contract.h"
#include "data/windows/action_bar.h"
#include "data/windows/date_field.h"
#include "data/windows/progress_form.h"
#include "planning/production/window/gyartas_szukseglet_form.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::production {

namespace {

constexpr int kKesztermekSzuro = 3;
// The names double as grid column indexes, so they must keep the order of the header labels; the
// last one is the column count, 6.
enum InditasOszlop { kNev, kSor2, kSor3, kSor4, kMennyiseg, kMee, kInditasOszlopok };

// Cells are read-only unless the caller asks otherwise, and addTermek asks for the quantity alone.
// The table owns the item once it is set.
QTableWidgetItem* inditasCella(const QString& text, bool szerkesztheto = false)
{
    auto* it = new QTableWidgetItem(text);
    if (!szerkesztheto) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

} // namespace

TGyartas_inditasForm::TGyartas_inditasForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("Gyartas_inditasForm"));
    setWindowTitle(QStringLiteral("Gyártás előkészítés"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(dmwindows::actionToolBar(
        this, {{Ujtetel, "Ujtetel", QStringLiteral("Újtétel felvitele"), [this] { UjtetelExecute(); }},
               {Torles, "Torles", QStringLiteral("Tétel törlés"), [this] { TorlesExecute(); }},
               {Eldobas, "Eldobas", QStringLiteral("Teljes törlés"), [this] { EldobasExecute(); }},
               {Inditas, "Inditas", QStringLiteral("Szükséglet számítása"), [this] { InditasExecute(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); }}}));

    auto* form = new QFormLayout;
    root->addLayout(form);
    auto comboSor = [&](QComboBox*& c, const char* name, const QString& label) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        form->addRow(label, c);
    };
    comboSor(forras_raktar_kod, "forras_raktar_kod", QStringLiteral("Alapanyag:"));
    comboSor(cel_Raktar_kod, "cel_Raktar_kod", QStringLiteral("Készáru:"));
    comboSor(gyarto_raktar_kod, "gyarto_raktar_kod", QStringLiteral("Gyártó üzem:"));
    comboSor(felhasznalas_mozgasnem_kod, "felhasznalas_mozgasnem_kod", QStringLiteral("Felhasználás:"));
    comboSor(keszletrevetel_mozgasnem_kod, "keszletrevetel_mozgasnem_kod", QStringLiteral("Készletrevétel:"));
    comboSor(raktarakkozott_mozgasnem_kod, "raktarakkozott_mozgasnem_kod", QStringLiteral("Raktárak közötti mozgatás:"));
    kelte = dmwindows::dateField(this, QStringLiteral("kelte"));
    form->addRow(QStringLiteral("Kelte:"), kelte);
    Bizonylatszam = new QLineEdit(this);
    Bizonylatszam->setObjectName(QStringLiteral("Bizonylatszam"));
    Bizonylatszam->setMaxLength(60);
    form->addRow(QStringLiteral("Bizonylatszám:"), Bizonylatszam);
    megjegyzes = new QLineEdit(this);
    megjegyzes->setObjectName(QStringLiteral("megjegyzes"));
    megjegyzes->setMaxLength(250);
    form->addRow(QStringLiteral("Megjegyzés:"), megjegyzes);
    gyartasiszam = new QLineEdit(this);
    gyartasiszam->setObjectName(QStringLiteral("gyartasiszam"));
    gyartasiszam->setMaxLength(30);
    const QString tipp = QStringLiteral(
        "A gyártási szám ebben a mezőben adható meg.\r\nEz a gyártás során az elkészült készáru(k) egyed azonosítója "
        "lesz. \r\nAmennyiben ezt a mezőt üresen hagyja, úgy a gyártási számot a program képzi.\r\nA gyártási szám "
        "képzés folyamatos, kihagyás mentes sorszámozást jelent.");
    gyartasiszam->setToolTip(tipp);
    form->addRow(QStringLiteral("Gyártási szám:"), gyartasiszam);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(kInditasOszlopok);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                        QStringLiteral("4. sor"), QStringLiteral("Mennyiség"), QStringLiteral("Mee")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    root->addWidget(DBGrid1);
    // A quantity that rounds to nothing is refused and the old one kept.
    connect(DBGrid1, &QTableWidget::cellChanged, this, [this](int row, int col) {
        // The row indexes m_lap.sorok directly, so rows without a line there are passed over.
        // closeEvent and done empty the lines without touching the grid, which leaves such rows
        // behind.
        if (col != kMennyiseg || row < 0 || row >= m_lap.sorok.size()) return;
        QTableWidgetItem* it = DBGrid1->item(row, col);
        const auto q = Decimal::parseHungarian(it->text());
        // Text that doesn't parse is refused like a quantity the check turns down. For both, the
        // message is fetched by checking a default Decimal, so mennyisegEllenoriz has to refuse
        // that value: hiba is dereferenced without a test.
        if (!q || GyartasInditas::mennyisegEllenoriz(*q)) {
            const auto hiba = GyartasInditas::mennyisegEllenoriz(Decimal());
            // Blocked so that writing the old quantity back doesn't call this handler again. With
            // 3 stored and 0 typed, the line still holds 3 and the cell is rewritten from it.
            QSignalBlocker b(DBGrid1);
            it->setText(m_lap.sorok[row].mennyiseg.toHungarian(2, false));
            platform::ui::showMessage(hiba->uzenet, hiba->cim);
            return;
        }
        m_lap.sorok[row].mennyiseg = *q;
    });
    szuksegletAblak = [this](GyartasSzukseglet& sz) {
        TGyartas_szuksegletForm ablak(m_dm, sz, this);
        return ablak.exec() == QDialog::Accepted;
    };
    FormCreate();
}

// Index 0 is a blank entry with code 0, meaning no choice. A code not in the list makes findData
// return -1, which qMax turns into index 0: with codes 4 and 9 listed, 7 selects the blank and
// lap() then reads 0.
void TGyartas_inditasForm::combo(QComboBox* c, const QList<Valasztek>& lista, int kod, bool modosithato)
{
    c->clear();
    c->addItem(QString(), 0);
    for (const Valasztek& v : lista) c->addItem(v.nev, v.kod);
    c->setCurrentIndex(qMax(0, c->findData(kod)));
    c->setEnabled(modosithato);
}

void TGyartas_inditasForm::reset()
{
    GyartasInditas g(m_dm);
    const LapBeallitas b = g.beallitas();
    m_lap = g.ujLap();
    const QList<Valasztek> raktarak = g.raktarak();
    combo(forras_raktar_kod, raktarak, m_lap.anyagRaktar, b.anyagRaktarModosithato);
    combo(cel_Raktar_kod, raktarak, m_lap.keszaruRaktar, b.keszaruRaktarModosithato);
    combo(gyarto_raktar_kod, g.uzemek(), m_lap.uzemRaktar, b.uzemRaktarModosithato);
    combo(felhasznalas_mozgasnem_kod, g.mozgasnemek(2), m_lap.felhasznalasMozgasnem, b.felhasznalasModosithato);
    combo(keszletrevetel_mozgasnem_kod, g.mozgasnemek(1), m_lap.keszletrevetelMozgasnem, b.keszletrevetelModosithato);
    combo(raktarakkozott_mozgasnem_kod, g.mozgasnemek(3), m_lap.raktarakkozottMozgasnem, b.raktarakkozottModosithato);
    kelte->setDate(m_lap.kelte);
    Bizonylatszam->setText(m_lap.bizonylatszam);
    megjegyzes->clear();
    gyartasiszam->clear();
    QSignalBlocker blocker(DBGrid1);
    DBGrid1->setRowCount(0);
}

GyartasLap TGyartas_inditasForm::lap() const
{
    // The lines come with the copy, their quantities kept current by the cellChanged handler. The
    // header fields of m_lap still hold what reset() put there, so they are overwritten from the
    // controls.
    GyartasLap l = m_lap;
    l.anyagRaktar = forras_raktar_kod->currentData().toInt();
    l.keszaruRaktar = cel_Raktar_kod->currentData().toInt();
    l.uzemRaktar = gyarto_raktar_kod->currentData().toInt();
    l.felhasznalasMozgasnem = felhasznalas_mozgasnem_kod->currentData().toInt();
    l.keszletrevetelMozgasnem = keszletrevetel_mozgasnem_kod->currentData().toInt();
    l.raktarakkozottMozgasnem = raktarakkozott_mozgasnem_kod->currentData().toInt();
    l.kelte = kelte->date();
    l.bizonylatszam = Bizonylatszam->text();
    l.megjegyzes = megjegyzes->text();
    // A number of nothing but spaces becomes empty, which the field's tooltip gives as the way to
    // have the program make the number.
    l.gyartasiszam = gyartasiszam->text().trimmed();
    return l;
}

void TGyartas_inditasForm::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    reset();
    if (GyartasInditas(m_dm).beallitas().kizarolagosRaktar) {
        platform::ui::showMessage(
            QStringLiteral("Önnek kizárólag egy meghatározott raktárban van joga eljárni!\rA gyártási folyamat pegig több "
                           "raktárat is érint, ezért gyártásra nem jogosult!\rA jogosultságok módosítására az "
                           "Adminisztrátor jogú felhasználónak van lehetősége."));
        // Queued, so the dialog ends after this show handler has returned. The qualified
        // QDialog::done bypasses the override below and with it the closing question.
        QMetaObject::invokeMethod(this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
}

void TGyartas_inditasForm::addTermek(int tetelKod)
{
    TTetelInfo info;
    lookupsOf(m_dm).GetTetelInfo(tetelKod, QString(), QString(), QString(), info);
    if (const auto hiba = GyartasInditas::termekEllenoriz(info.tetel_tipus)) {
        platform::ui::showMessage(hiba->uzenet, hiba->cim);
        return;
    }
    TermekSor t;
    t.tetelKod = tetelKod;
    t.tetelbol(info);
    t.mennyiseg = 1;
    // Line and grid row are appended in the same call and so share an index: with two lines
    // present the new one is index 2 in both. The quantity handler and the deletion rely on this.
    m_lap.sorok << t;
    QSignalBlocker blocker(DBGrid1);
    const int r = DBGrid1->rowCount();
    DBGrid1->setRowCount(r + 1);
    DBGrid1->setItem(r, kNev, inditasCella(t.nev));
    DBGrid1->setItem(r, kSor2, inditasCella(t.sor2));
    DBGrid1->setItem(r, kSor3, inditasCella(t.sor3));
    DBGrid1->setItem(r, kSor4, inditasCella(t.sor4));
    DBGrid1->setItem(r, kMennyiseg, inditasCella(QStringLiteral("1"), true));
    DBGrid1->setItem(r, kMee, inditasCella(t.mee));
    DBGrid1->setCurrentCell(r, kMennyiseg);
}

void TGyartas_inditasForm::UjtetelExecute()
{
    // Code 0 is the blank entry, so the picker doesn't open until a raw-material warehouse is
    // chosen.
    if (forras_raktar_kod->currentData().toInt() == 0) {
        platform::ui::showMessage(QStringLiteral("Fejrészt kitölteni!"), QStringLiteral("Tétel felviteli hiba"));
        return;
    }
    pick::PickRequest r;
    r.presets.insert(QStringLiteral("tetelTipusSzuro"), kKesztermekSzuro);
    const pick::PickResult e = pick::TetelPicker::pick(r);
    if (!e.picked()) return;
    addTermek(e.KivalasztottKod.toInt());
}

void TGyartas_inditasForm::TorlesExecute()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_lap.sorok.size()) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?"), {},
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    m_lap.sorok.removeAt(r);
    QSignalBlocker blocker(DBGrid1);
    DBGrid1->removeRow(r);
}

void TGyartas_inditasForm::EldobasExecute()
{
    if (platform::ui::askQuestion(QStringLiteral("Nem rögzített bizonylat van a panelon, valóban törölni kívánja?"), {},
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes)
        reset();
}

void TGyartas_inditasForm::InditasExecute()
{
    GyartasInditas g(m_dm);
    const GyartasLap l = lap();
    if (const auto hiba = g.ellenoriz(l)) {
        platform::ui::showMessage(hiba->uzenet, hiba->cim);
        if (l.sorok.isEmpty()) DBGrid1->setFocus();
        return;
    }
    GyartasSzukseglet sz(m_dm, mainConnectionOf(m_dm));
    g.szukseglet(l, sz);
    // Turning the requirement down empties the sheet, unlike a failed check or a failed run, which
    // leave it for another try.
    if (!szuksegletAblak || !szuksegletAblak(sz)) {
        reset();
        return;
    }
    // The progress window comes up before the run's transaction begins;
    // from inside it is only repainted: no event runs there, so nothing else
    // reaches the connection while the run holds it.
    TProgress_Form& progress = Progress_Form();
    progress.show();
    QElapsedTimer fel;
    fel.start();
    // Waits until the progress window is really on screen, for about half a second at most.
    // windowHandle() can be null before the native window exists, hence the test. User input is
    // held back, so a click can't start another command during the wait.
    while (!(progress.windowHandle() && progress.windowHandle()->isExposed()) && fel.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    progress.SetHeading(GyartasInditas::elsoFejlec(l));
    progress.DuckInit(int(sz.sorok().size()));
    GyartasEredmeny e;
    {
        // The guard hides the window when this block is left, also by an exception, and so before
        // a failure message comes up below.
        const auto rejt = qScopeGuard([] { Progress_Form().hide(); });
        e = g.futtat(l, sz, [](const QString& fejlec, int sor, int sorok) {
            TProgress_Form& p = Progress_Form();
            // A new heading or row count restarts the bar; otherwise just the position is
            // repainted. Going from 5 rows to 8 calls DuckInit(8) before the next DuckRepaint.
            if (p.Heading() != fejlec || p.Count() != sorok) {
                p.SetHeading(fejlec);
                p.DuckInit(sorok);
            }
            p.DuckRepaint(sor);
        });
    }
    if (!e.sikeres) {
        // The sheet stays for correction.
        if (!e.uzenet.isEmpty()) platform::ui::showMessage(e.uzenet, e.cim);
        return;
    }
    reset();
    if (forras_raktar_kod->isEnabled()) forras_raktar_kod->setFocus();
}

// Lines alone count as unsaved work: a sheet with just header fields filled in closes without a
// question.
bool TGyartas_inditasForm::closeAsked()
{
    if (m_lap.sorok.isEmpty()) return true;
    return platform::ui::askQuestion(QStringLiteral("Nem rögzített gyártásilap van a panelon, mégis be akarja zárni?"), {},
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes;
}

void TGyartas_inditasForm::closeEvent(QCloseEvent* e)
{
    if (!closeAsked()) {
        e->ignore();
        return;
    }
    // With the lines gone, closeAsked() answers true at once, so if the base close goes on to
    // done() the question isn't put a second time.
    m_lap.sorok.clear();
    LumaroForm::closeEvent(e);
}

void TGyartas_inditasForm::done(int result)
{
    // Returning without the base call keeps the dialog open. Esc ends a dialog through done()
    // without a close event, so the question has to stand in both places.
    if (!closeAsked()) return;
    m_lap.sorok.clear();
    LumaroForm::done(result);
}

} // namespace planning::production
