/*
 * Maps the columns of a chosen spreadsheet to item fields, loads its rows in advance, shows them
 * as a coloured check list and creates new items from that list. The rules and the loaded data sit
 * in m_svc; the window passes the user's choices to it and redraws itself from the answers. The
 * steps build on each other: file, mapping, preliminary load, check list, creation. Both long runs
 * lock the controls with zarol() and pump events from their progress callback, which ends the run
 * by returning false once the Stop button has set Leallitas.
 */
#include "importexport/window/tetel_import_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/picker_row.h"
#include "items/fajta_szuro_panel.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

namespace importexport {

using platform::ui::guarded;

namespace {

QString ts(const char* t) { return QString::fromUtf8(t); }

QPushButton* gomb(QWidget* host, const char* nev, const QString& cim)
{
    auto* b = new QPushButton(cim, host);
    b->setObjectName(QLatin1String(nev));
    // In a dialog a push button is auto-default unless told otherwise, so Enter pressed in some
    // field could click one of these and start a load.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Ttetel_importForm::Ttetel_importForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_svc(dm)
{
    setObjectName(ts("tetel_importForm"));
    setWindowTitle(ts("Tétel betöltés XLS vagy ODS formátumból"));
    // SpeedButton2Click() calls through this member, so a function assigned after construction
    // takes effect without touching the button's connection.
    chooseFile = [this] {
        return platform::ui::openFileName(this, ts("tetel_import"), ts("Táblázat"),
                                          ts("MS-Excell (*.xls *.xlsx);;OpenOffice/LibreOffice (*.ods);;Dbase (*.dbf)"));
    };
    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(ts("PageControl1"));
    root->addWidget(PageControl, 1);

    // The settings of the load.
    auto* p1 = new QWidget(PageControl);
    auto* c1 = new QVBoxLayout(p1);
    auto* fajlSor = new QHBoxLayout;
    // Edit_fajlnev and SpeedButton2 get their widgets from this call, so it has to come before the
    // connect() below that uses SpeedButton2.
    fajlSor->addWidget(dmwindows::pickerRow(p1, Edit_fajlnev, "Edit_fajlnev", SpeedButton2, "SpeedButton2"), 1);
    Label_cnt = new QLabel(ts("0"), p1);
    Label_cnt->setObjectName(ts("Label_cnt"));
    fajlSor->addWidget(Label_cnt);
    c1->addLayout(fajlSor);
    DBGrid_mezok = new QTableWidget(0, 2, p1);
    DBGrid_mezok->setObjectName(ts("DBGrid_mezok"));
    DBGrid_mezok->setHorizontalHeaderLabels({ts("Oszlop neve"), ts("Tétel mező")});
    DBGrid_mezok->horizontalHeader()->setStretchLastSection(true);
    // The cells are read-only because a mapping is changed through the combo box that
    // mezokMutatasa() puts into column 1.
    DBGrid_mezok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c1->addWidget(DBGrid_mezok, 1);
    auto* g1 = new QHBoxLayout;
    betoltes = gomb(p1, "betoltes", ts("Adatok előtezes betöltése"));
    Torles = gomb(p1, "Torles", ts("Előzetes adatok törlése"));
    g1->addWidget(betoltes);
    g1->addWidget(Torles);
    c1->addLayout(g1);
    PageControl->addTab(p1, ts(" Betöltés beállításai "));

    // The check list and the load.
    auto* p2 = new QWidget(PageControl);
    auto* c2 = new QVBoxLayout(p2);
    auto* f2 = new QFormLayout;
    ComboBox_azonosito = new QComboBox(p2);
    ComboBox_azonosito->setObjectName(ts("ComboBox_azonosito"));
    f2->addRow(ts("Azonosító mező"), ComboBox_azonosito);
    c2->addLayout(f2);
    const items::FajtaSzuroPanel fajta = items::addFajtaSzuroPanel(p2, c2, this);
    CheckBox_fajta = fajta.CheckBox_fajta;
    Edit_Fajta = fajta.Edit_Fajta;
    connect(fajta.Button_fajta, &QToolButton::clicked, this, guarded([this] { fajtaValasztas(); }));
    auto* g2 = new QHBoxLayout;
    EllenorzoLista = gomb(p2, "EllenorzoListaMegjelenitese", ts("Előzetes felmérés, elemzés"));
    EllenorzoLista->setToolTip(ts("Ellenőrző lista megnyitása"));
    CheckBox_uj = new QCheckBox(ts("új tételek betöltése"), p2);
    CheckBox_uj->setObjectName(ts("CheckBox_uj"));
    // Ticked and locked: the box tells the user that new items get created but offers no choice.
    CheckBox_uj->setChecked(true);
    CheckBox_uj->setEnabled(false);
    CheckBox_frissites = new QCheckBox(ts("meglévők frissítése"), p2);
    CheckBox_frissites->setObjectName(ts("CheckBox_frissites"));
    CheckBox_frissites->setEnabled(false);
    betoltes_inditas = gomb(p2, "betoltes_inditas", ts("Betöltés"));
    g2->addWidget(EllenorzoLista);
    g2->addWidget(CheckBox_uj);
    g2->addWidget(CheckBox_frissites);
    g2->addWidget(betoltes_inditas);
    c2->addLayout(g2);
    // It starts without columns, as their number and captions are known only when a check list
    // arrives.
    DBGrid_tetelek = new QTableWidget(0, 0, p2);
    DBGrid_tetelek->setObjectName(ts("DBGrid_tetelek"));
    DBGrid_tetelek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c2->addWidget(DBGrid_tetelek, 1);
    PageControl->addTab(p2, ts("Betöltésre előkészített adatok"));

    auto* alul = new QHBoxLayout;
    Stop = gomb(this, "Stop", ts("Stop"));
    Segitseg = gomb(this, "Segitseg", ts("Segítség"));
    Kilepes = gomb(this, "Kilepes", ts("Kilépés"));
    alul->addWidget(Stop);
    alul->addStretch(1);
    alul->addWidget(Segitseg);
    alul->addWidget(Kilepes);
    root->addLayout(alul);

    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(betoltes, &QPushButton::clicked, this, guarded([this] { betoltesExecute(); }));
    connect(Torles, &QPushButton::clicked, this, guarded([this] { TorlesExecute(); }));
    connect(EllenorzoLista, &QPushButton::clicked, this, guarded([this] { EllenorzoListaMegjeleniteseExecute(); }));
    connect(betoltes_inditas, &QPushButton::clicked, this, guarded([this] { betoltes_inditasExecute(); }));
    // Setting the flag is all that happens here; the running load sees it when its callback next
    // returns from processEvents().
    connect(Stop, &QPushButton::clicked, this, [this] { Leallitas = true; });
    connect(Segitseg, &QPushButton::clicked, this, guarded([] { IniFunct::ShowHelpPage(392); }));
    connect(Kilepes, &QPushButton::clicked, this, [this] { reject(); });
    // The key fields depend on the mapping, which may have been changed on the first page, so they
    // are read again whenever the second page (index 1) opens.
    connect(PageControl, &QTabWidget::currentChanged, this, guarded([this](int lap) {
                if (lap == 1) kulcsok();
            }));
    resize(776, 567);
    FormCreate();
}

void Ttetel_importForm::FormShow()
{
    // Closed before fajtaNevek() looks the names up, so that categories renamed since the last
    // showing appear with their present names.
    CloseLookup(formDataModule(), ts("tetel_fajtak"));
    PageControl->setCurrentIndex(0);
    FajtaSzuroKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    CheckBox_fajta->setChecked(false);
    betoltes->setEnabled(false);
    Torles->setEnabled(false);
    Stop->setEnabled(false);
    Edit_fajlnev->clear();
    Label_cnt->setText(ts("0"));
    DBGrid_mezok->setRowCount(0);
    DBGrid_tetelek->setRowCount(0);
    // Creation works from m_lista and not from the grid, so the old list has to go together with
    // the rows that showed it.
    m_lista = {};
    zarol(false);
}

// Stop is the counterpart of the listed controls: it is enabled just while they are locked.
// betoltes and Torles aren't in the list because their state depends on the loaded data and is set
// by mezokMutatasa().
void Ttetel_importForm::zarol(bool z)
{
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton2, DBGrid_mezok, ComboBox_azonosito, EllenorzoLista,
                                                      betoltes_inditas, Segitseg, Kilepes})
        w->setEnabled(!z);
    Stop->setEnabled(z);
}

// Rebuilds the mapping grid from the service and derives the row count and the two load buttons
// from it. Call it after each step that changes the file, the mapping rows or the loaded data.
void Ttetel_importForm::mezokMutatasa()
{
    const QStringList mezok = m_svc.mezok();
    // Removing the rows also disposes of their combo boxes, and the connections to m_svc end with
    // them.
    DBGrid_mezok->setRowCount(0);
    for (const TetelImport::Hozzarendeles& h : m_svc.hozzarendelesek()) {
        const int r = DBGrid_mezok->rowCount();
        DBGrid_mezok->insertRow(r);
        DBGrid_mezok->setItem(r, 0, new QTableWidgetItem(h.oszlopNev));
        // Each field by its name with its Hungarian caption beside it; the
        // name is what the mapping keeps.
        auto* c = new QComboBox(DBGrid_mezok);
        c->addItem(QString(), QString());
        for (const QString& m : mezok) c->addItem(TetelImport::mezoSzoveg(m), m);
        // findData() gives -1 for a field that isn't in the list, and qMax() turns that into 0,
        // the blank entry for an unmapped column; a field found at 3 stays at 3.
        c->setCurrentIndex(qMax(0, c->findData(h.tetelMezo)));
        // Copied because h is gone when the user changes the combo. The connection is made after
        // setCurrentIndex(), so filling the grid doesn't write the mapping back to the service.
        const int kod = h.kod;
        connect(c, &QComboBox::currentIndexChanged, this, guarded([this, kod, c](int) {
                    m_svc.setMezo(kod, c->currentData().toString());
                }));
        DBGrid_mezok->setCellWidget(r, 1, c);
    }
    const int sorok = m_svc.betoltottSorok();
    Label_cnt->setText(QString::number(sorok));
    // Loading needs a header code and a load not yet finished; deleting needs rows. With fejKod()
    // 7, betoltve() false and 120 rows both buttons work, and once betoltve() is true just Torles
    // does.
    betoltes->setEnabled(m_svc.fejKod() > 0 && !m_svc.betoltve());
    Torles->setEnabled(sorok > 0);
}

void Ttetel_importForm::SpeedButton2Click()
{
    const QString f = chooseFile ? chooseFile() : QString();
    if (!f.isEmpty()) {
        Edit_fajlnev->setText(f);
        const QString hiba = m_svc.fajlValasztas(f);
        // Redrawn before the message, so the grid already shows the service's state when the user
        // reads what went wrong.
        mezokMutatasa();
        if (!hiba.isEmpty()) platform::ui::showMessage(hiba);
    }
    // Reached after a cancelled choice too: an earlier file that is still in the service has its
    // mapping checked again, while a code of 0 means there is nothing to check.
    if (m_svc.fejKod() == 0) return;
    if (const QString h = m_svc.mezokEllenorzese(); !h.isEmpty())
        platform::ui::showMessage(h, TetelImport::mezoHibaCim());
}

void Ttetel_importForm::betoltesExecute()
{
    if (const QString h = m_svc.mezokEllenorzese(); !h.isEmpty()) {
        platform::ui::showMessage(h, TetelImport::mezoHibaCim());
        return;
    }
    // A stop in an earlier run leaves the flag true, which would end this load at its first
    // progress call.
    Leallitas = false;
    zarol(true);
    // zarol() doesn't cover this button, so it is disabled separately; mezokMutatasa() decides
    // after the load whether it comes back.
    betoltes->setEnabled(false);
    TetelImport::Betoltes b;
    {
        // The destructor frees the controls even if the load throws. The inner block ends before
        // mezokMutatasa(), so the redraw and the error message meet an unlocked window.
        struct Vege {
            Ttetel_importForm* f;
            ~Vege() { f->zarol(false); }
        } vege{this};
        b = m_svc.elozetesBetoltes([this](int sor) {
            Label_cnt->setText(QString::number(sor));
            // The count shows and "Stop" comes through; timers and sockets
            // wait for the load's end, so nothing else - another window's
            // timer, the heartbeat - reaches the connection while a batch's
            // transaction is open.
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
            return !Leallitas;
        });
    }
    mezokMutatasa();
    // The message names the row after the last one counted: with b.sor at 40 it says that loading
    // can go on at row 41.
    if (b.allapot == TetelImport::Allapot::Hiba || b.allapot == TetelImport::Allapot::Hianyos)
        platform::ui::showError(b.hiba + ts("\nA betöltés a(z) %1. sornál folytatható.").arg(b.sor + 1));
}

void Ttetel_importForm::TorlesExecute()
{
    // The check list was made from the rows deleted here, so m_lista and its grid are emptied with
    // them.
    m_svc.torles();
    m_lista = {};
    DBGrid_tetelek->setRowCount(0);
    mezokMutatasa();
}

// Refills the key fields but keeps the chosen one by its text. If that name has disappeared,
// findText() gives -1 and the first field is chosen instead. Without a loaded header the combo
// stays empty, which the check list refuses.
void Ttetel_importForm::kulcsok()
{
    const QString regi = ComboBox_azonosito->currentText();
    ComboBox_azonosito->clear();
    if (m_svc.fejKod() == 0) return;
    ComboBox_azonosito->addItems(m_svc.kulcsMezok());
    ComboBox_azonosito->setCurrentIndex(qMax(0, ComboBox_azonosito->findText(regi)));
}

void Ttetel_importForm::EllenorzoListaMegjeleniteseExecute()
{
    if (ComboBox_azonosito->currentText().isEmpty())
        throw platform::UserError(ts("Válassza ki az azonosító mezőt!"));
    TetelImport::FajtaSzuro sz;
    sz.aktiv = CheckBox_fajta->isChecked();
    // A level whose field shows "< üres >" is passed as 0 whatever its stored code is; otherwise
    // the stored code goes in, so 15 beside a real name stays 15.
    for (int i = 0; i < 6; ++i)
        sz.kod[size_t(i)] = Edit_Fajta[size_t(i)]->text() == ts("< üres >") ? 0 : FajtaSzuroKod[size_t(i)];
    m_lista = m_svc.ellenorzoLista(ComboBox_azonosito->currentText(), sz);
    // clear() removes the cells and the headers but keeps the grid's size, so both counts and the
    // captions are set anew.
    DBGrid_tetelek->clear();
    DBGrid_tetelek->setColumnCount(int(m_lista.oszlopok.size()));
    DBGrid_tetelek->setHorizontalHeaderLabels(m_lista.oszlopok);
    DBGrid_tetelek->setRowCount(int(m_lista.sorok.size()));
    for (int r = 0; r < int(m_lista.sorok.size()); ++r) {
        const TetelImport::EllenorzoSor& sor = m_lista.sorok[size_t(r)];
        for (int c = 0; c < int(sor.ertekek.size()); ++c) {
            auto* it = new QTableWidgetItem(sor.ertekek[c]);
            // szinek runs parallel to ertekek and needs an entry for each value. Uj colours the
            // background while the other marked states colour the text, so the two uses of red can
            // be told apart.
            switch (sor.szinek[size_t(c)]) {
            case TetelImport::Szin::Uj: it->setBackground(Qt::red); break;
            case TetelImport::Szin::Egyezo: it->setForeground(Qt::gray); break;
            case TetelImport::Szin::Kitolto: it->setForeground(Qt::darkGreen); break;
            case TetelImport::Szin::Eltero: it->setForeground(Qt::red); break;
            case TetelImport::Szin::Alap: break;
            }
            DBGrid_tetelek->setItem(r, c, it);
        }
    }
    // Widths are fitted once the cells are filled, since they are measured from the content. The
    // columns kod and nyitas are hidden from the user but remain in m_lista, which the creation
    // receives.
    for (int c = 0; c < DBGrid_tetelek->columnCount(); ++c) {
        const QString& n = m_lista.oszlopok[c];
        DBGrid_tetelek->setColumnHidden(c, n == u"kod" || n == u"nyitas");
        DBGrid_tetelek->resizeColumnToContents(c);
        if (DBGrid_tetelek->columnWidth(c) > 250) DBGrid_tetelek->setColumnWidth(c, 250);
    }
}

// Creates the items from the open check list and reports the outcome. After a run without an error
// the check list is built again, also when the user stopped it.
void Ttetel_importForm::betoltes_inditasExecute()
{
    if (!m_lista.nyitva) throw platform::UserError(ts("Előbb nyissa meg az ellenőrző listát!"));
    Leallitas = false;
    zarol(true);
    TetelImport::Letrehozas e;
    {
        struct Vege {
            Ttetel_importForm* f;
            ~Vege() { f->zarol(false); }
        } vege{this};
        e = m_svc.betoltesInditas(m_lista, [this](int, int) {
            QCoreApplication::processEvents();
            return !Leallitas;
        });
    }
    if (e.nincsJog) {
        platform::ui::showMessage(ts("Nincs jogosultsága ehhez a művelethez!"));
        return;
    }
    QString uzenet = ts("Létrehozott új tételek: %1 db").arg(e.db);
    if (!e.tetelKodok.empty()) {
        QStringList kodok;
        for (int k : e.tetelKodok) kodok << QString::number(k);
        uzenet += ts("\nKódjaik: ") + kodok.join(ts(", "));
    }
    // An item whose creation could not be confirmed is reported apart from the created ones, so
    // that the user can look it up before trying again.
    if (e.bizonytalanKod > 0)
        uzenet += ts("\nNem tudható, hogy létrejött-e a(z) %1 kódú tétel.").arg(e.bizonytalanKod);
    // The summary follows the error text because items created before the failure still count.
    if (!e.hiba.isEmpty()) {
        platform::ui::showError(e.hiba + u'\n' + uzenet);
        return;
    }
    if (e.megszakitva) uzenet = ts("A betöltés megszakítva.\n") + uzenet;
    platform::ui::showMessage(uzenet);
    // The list just used describes the state before the creation; reading it again shows what the
    // new items have changed.
    EllenorzoListaMegjeleniteseExecute();
}

void Ttetel_importForm::fajtaNevek()
{
    auto lookups = lookupsOf(formDataModule());
    for (int i = 0; i < 6; ++i) Edit_Fajta[size_t(i)]->setText(lookups.GetFajtaNev(FajtaSzuroKod[size_t(i)]));
}

void Ttetel_importForm::fajtaValasztas()
{
    pick::PickRequest req;
    // The presets are numbered from 1 while the array starts at 0: FajtaSzuroKod[0] travels as
    // "fajta1" and [5] as "fajta6".
    for (int i = 0; i < 6; ++i) req.presets.insert(ts("fajta%1").arg(i + 1), FajtaSzuroKod[size_t(i)]);
    const pick::PickResult r = pick::FajtaPicker::pick(req);
    for (int i = 0; i < 6; ++i) {
        // A level missing from the answer keeps its former code, so closing the picker without a
        // choice doesn't lose the filter.
        const QString v = r.extras.value(ts("fajta%1").arg(i + 1)).toString();
        if (!v.isEmpty()) FajtaSzuroKod[size_t(i)] = v.toInt();
    }
    fajtaNevek();
    CheckBox_fajta->setChecked(true);
}

bool Ttetel_importForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && std::find(Edit_Fajta.begin(), Edit_Fajta.end(), watched) != Edit_Fajta.end()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            // Called through guarded() because this runs inside Qt's event delivery, where an
            // exception must not escape.
            guarded([this] { fajtaValasztas(); })();
            return true;
        }
        // Delete clears all six levels at once, whichever of the fields has the focus; codes and
        // texts change together.
        if (key == Qt::Key_Delete) {
            FajtaSzuroKod = {};
            for (QLineEdit* e : Edit_Fajta) e->setText(ts("-"));
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace importexport
