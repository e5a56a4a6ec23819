/*
 * Dialog that takes a price list from a spreadsheet and reprices items from it, while m_svc does
 * the reading, matching and price changes. SpeedButton2Click reads the column names of the chosen
 * sheet, and betoltesExecute copies the widgets into m_svc and runs the load. The check list and
 * the repricing then work from what m_svc holds, not from the widgets. For that reason the setting
 * widgets stay locked after a usable load, and ellenoriz takes over nothing but the sort order.
 * m_betoltve records whether there is a load that the later steps can use.
 */
#include "importexport/window/arjegyzek_betoltes_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_info_records.h"
#include "data/price_lookups.h"
#include "data/windows/picker_row.h"
#include "data/windows/progress_form.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"
#include "settings/bulk/atarazas.h"

namespace importexport {

using platform::ui::guarded;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

} // namespace

Tarjegyzek_betoltesForm::Tarjegyzek_betoltesForm(TDM& dm, QWidget* parent)
    : TTomegesTetelForm(dm,
                        {s("arjegyzek_betoltesForm"), s("Árjegyzék betöltés XLS vagy ODS formátumból"), s("Átárazás"),
                         392, 9, true,
                         {{1, {s("Név"), s("lang_0000040e")}},
                          {2, {s("Nettó egységár"), s("egysegar")}},
                          {3, {s("új Nettó egységár"), s("uj_egysegar")}},
                          {4, {s("Bruttó egységár"), s("egysegar_brutto")}},
                          {5, {s("új Bruttó egységár"), s("uj_egysegar_brutto")}}}},
                        parent)
    , m_svc(dm)
{
    // Held in a replaceable function; SpeedButton2Click treats an empty function or an empty
    // result as a cancelled choice.
    chooseFile = [this] {
        return platform::ui::openFileName(this, s("arjegyzek_betoltes"), s("Táblázat"),
                                          s("MS-Excell (*.xls *.xlsx);;OpenOffice/LibreOffice (*.ods);;Dbase (*.dbf)"));
    };
    Inditas->setObjectName(s("Atarazas"));
    auto* form = new QFormLayout;
    form->addRow(s("Fájl:"), dmwindows::pickerRow(this, Edit_fajlnev, "Edit_fajlnev", SpeedButton2, "SpeedButton2"));
    // The widget pointer is taken by reference, so the helper fills the member itself; the members
    // are unusable before their call here.
    const auto combo = [this, form](QComboBox*& c, const char* nev, const QString& cim) {
        c = new QComboBox(this);
        c->setObjectName(QLatin1String(nev));
        form->addRow(cim, c);
    };
    combo(ComboBox_tetel, "ComboBox_tetel", s("Tételt azonosító oszlop"));
    combo(ComboBox_ar, "ComboBox_ar", s("Betöltendő árat azonosító oszlop"));
    combo(ComboBox_tetel_azon, "ComboBox_tetel_azon", s("Tételt azonosító mező"));
    combo(ComboBox_ar_afa, "ComboBox_ar_afa", QString());
    combo(Edit_egysegar_kod, "Edit_egysegar_kod", s("Átárazandó egységár"));
    ComboBox_ar_afa->addItems({s("Nettó"), s("Bruttó")});
    const items::TetelBeallitasok b = items::loadTetelBeallitasok(m_dm);
    // The position in this list is what vezerlokbol hands to m_svc as azonositoMezo (0 for the
    // name, 5 for the internal numeric code), so the entries must not be reordered or have others
    // inserted between them.
    ComboBox_tetel_azon->addItems({s("név"), b.tetelNevsor2, b.tetelNevsor3, b.tetelNevsor4, s("szöveges kód mező"),
                                   s("belső numerikus kód mező")});
    const auto szoveg = [this, form](QLineEdit*& e, const char* nev, const QString& cim) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nev));
        form->addRow(cim, e);
    };
    szoveg(Edit_vtsz, "Edit_vtsz", s("VTSZ/ITJ:"));
    szoveg(Edit_besorolas, "Edit_besorolas", s("Besorolás:"));
    szoveg(Edit_fokonyviszam, "Edit_fokonyviszam", s("Főkönyviszám:"));
    Betoltes = new QPushButton(s("Adatok betöltése"), this);
    Betoltes->setObjectName(s("betoltes"));
    Betoltes->setAutoDefault(false);
    form->addRow(QString(), Betoltes);
    sajatPanel()->addLayout(form);
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(Betoltes, &QPushButton::clicked, this, guarded([this] { betoltesExecute(); }));
    // The inputs that must not change between a load and its repricing. Betoltes is switched
    // separately because it also depends on a file having been read.
    m_zarolt << SpeedButton2 << ComboBox_tetel << ComboBox_ar << ComboBox_tetel_azon << ComboBox_ar_afa
             << Edit_egysegar_kod << Edit_vtsz << Edit_besorolas << Edit_fokonyviszam;
    setMinimumSize(513, 640);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FormCreate();
}

// Puts the dialog back to its state before any load, so a second opening does not inherit the
// file, columns or locks of the previous one.
void Tarjegyzek_betoltesForm::FormShow()
{
    TTomegesTetelForm::FormShow();
    Edit_egysegar_kod->clear();
    bulk::Atarazas arak(m_dm, mainConnectionOf(m_dm));
    for (const bulk::Atarazas::ArFajta& a : arak.arFajtak()) Edit_egysegar_kod->addItem(a.nev, a.kod);
    // findData gives -1 when the default price is not in the list, and qMax turns that into the
    // first entry. With codes 3, 5, 8 a default of 5 selects index 1, while a default of 9 selects
    // index 0.
    Edit_egysegar_kod->setCurrentIndex(
        qMax(0, Edit_egysegar_kod->findData(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QString()))));
    ComboBox_tetel_azon->setCurrentIndex(0);
    ComboBox_ar_afa->setCurrentIndex(0);
    Edit_fajlnev->clear();
    ComboBox_tetel->clear();
    ComboBox_ar->clear();
    Betoltes->setEnabled(false);
    betoltheto(false);
    for (QWidget* w : m_zarolt) w->setEnabled(true);
}

// Clearing m_betoltve makes ellenoriz refuse until another load succeeds; the buttons themselves
// are reset by the next FormShow.
void Tarjegyzek_betoltesForm::FormClose()
{
    m_svc.lezar();
    m_betoltve = false;
}

// Keeps the flag and the two buttons in step, so printing and starting are offered only while a
// usable load exists.
void Tarjegyzek_betoltesForm::betoltheto(bool elonezheto)
{
    m_betoltve = elonezheto;
    Nyomtatas->setEnabled(elonezheto);
    Inditas->setEnabled(elonezheto);
}

void Tarjegyzek_betoltesForm::vezerlokbol()
{
    m_svc.szurok = szurok();
    m_svc.vtsz = Edit_vtsz->text();
    m_svc.besorolas = Edit_besorolas->text();
    m_svc.fokonyviszam = Edit_fokonyviszam->text();
    m_svc.sorrend = m_svc.szurok.sorrend;
    // An empty price list has index -1 and gives code 0, which betoltesExecute rejects.
    m_svc.egysegarKod = Edit_egysegar_kod->currentIndex() < 0 ? 0 : Edit_egysegar_kod->currentData().toInt();
    m_svc.azonositoMezo = qMax(0, ComboBox_tetel_azon->currentIndex());
    m_svc.brutto = ComboBox_ar_afa->currentIndex() == 1;
    // The two column indexes keep their -1, unlike the identifier field above, because
    // betoltesExecute reads a negative value as "not chosen".
    m_svc.azonositoOszlop = ComboBox_tetel->currentIndex();
    m_svc.arOszlop = ComboBox_ar->currentIndex();
}

void Tarjegyzek_betoltesForm::SpeedButton2Click()
{
    const QString f = chooseFile ? chooseFile() : QString();
    if (f.isEmpty()) return;
    Edit_fajlnev->setText(f);
    QString hiba;
    const auto nevek = m_svc.fajl(f, &hiba);
    // Cleared before the result is tested, so a sheet that cannot be read leaves no columns of the
    // previous file on offer.
    ComboBox_tetel->clear();
    ComboBox_ar->clear();
    if (!nevek) {
        Betoltes->setEnabled(false);
        throw platform::UserError(hiba);
    }
    ComboBox_tetel->addItems(*nevek);
    ComboBox_ar->addItems(*nevek);
    // Filling an empty combo box selects its first entry by itself; going back to -1 forces a
    // deliberate choice of both columns.
    ComboBox_tetel->setCurrentIndex(-1);
    ComboBox_ar->setCurrentIndex(-1);
    Betoltes->setEnabled(true);
}

void Tarjegyzek_betoltesForm::betoltesExecute()
{
    vezerlokbol();
    if (m_svc.azonositoOszlop < 0 || m_svc.arOszlop < 0)
        throw platform::UserError(s("Válassza ki a tételt és az árat azonosító oszlopot!"));
    if (m_svc.egysegarKod == 0) throw platform::UserError(s("Válassza ki az átárazandó egységárat!"));
    // Asked before anything is locked, so a refusal leaves the widgets as they were.
    if (!platform::ui::confirm(ArjegyzekBetoltes::betoltesKerdes(), QCoreApplication::applicationName() + s(" dialog")))
        return;
    for (QWidget* w : m_zarolt) w->setEnabled(false);
    Betoltes->setEnabled(false);
    Megszakitas->setEnabled(true);
    // A stop request left from an earlier run would otherwise end this load at its first progress
    // call.
    Leallitas = false;
    TProgress_Form& pf = Progress_Form();
    pf.SetHeading(s("Kis türelmet...\rAz árjegyzék betöltése folyamatban."));
    pf.DuckInit(0);
    pf.show();
    ArjegyzekBetoltes::Betoltes b;
    {
        // The destructor hides the progress window and disables the stop button also when the load
        // throws. The inner block ends its life before the result is handled, so the window is
        // gone when the duplicates message appears.
        struct Vege {
            Tarjegyzek_betoltesForm* f;
            TProgress_Form& pf;
            ~Vege()
            {
                pf.hide();
                f->Megszakitas->setEnabled(false);
            }
        } vege{this, pf};
        b = m_svc.betolt([this, &pf](int pos, int db) {
            // The total is unknown at the start, hence DuckInit(0) above. With 250 rows the first
            // call sees 0 != 250 and sets the range, and later calls only move the position.
            if (pf.Count() != db) pf.DuckInit(db);
            pf.DuckRepaint(pos);
            // The load runs on the interface thread, so a click on the stop button is handled only
            // here, just before Leallitas is read.
            QCoreApplication::processEvents();
            return !Leallitas;
        });
    }
    betoltheto(b.elonezheto);
    // Loaded without duplicates: the settings stay locked.
    if (!b.elonezheto) {
        // Without a usable load the settings are opened again, so the user can change them and
        // load once more.
        for (QWidget* w : m_zarolt) w->setEnabled(true);
        Betoltes->setEnabled(true);
    }
    if (!b.duplikalt.isEmpty()) platform::ui::showMessage(b.duplikalt);
}

// Filters edited since the load are deliberately not read. The order is written to both places, as
// in vezerlokbol, so the two copies cannot differ.
void Tarjegyzek_betoltesForm::ellenoriz(bool)
{
    if (!m_betoltve) throw platform::UserError(s("Előbb töltse be az árjegyzéket!"));
    // Only the check list's order may change after loading.
    m_svc.szurok.sorrend = szurok().sorrend;
    m_svc.sorrend = m_svc.szurok.sorrend;
}

QString Tarjegyzek_betoltesForm::listaSql(QVariantList& params) { return m_svc.listaSql(params); }

// Describes the filters stored in m_svc, so the text matches the loaded data; empty text filters
// get no line, while the two counts are always added.
QStringList Tarjegyzek_betoltesForm::szuroReszek(const QStringList& tipus, const QStringList& akcios,
                                                 const QStringList& engkot)
{
    QStringList r = csoportosSzuroReszek(m_svc.szurok, tipus, akcios, engkot);
    if (!m_svc.vtsz.isEmpty()) r << s("Tétel besorolás: ") + m_svc.vtsz;
    if (!m_svc.besorolas.isEmpty()) r << s("Besorolás: ") + m_svc.besorolas;
    if (!m_svc.fokonyviszam.isEmpty()) r << s("Főkönyviszám: ") + m_svc.fokonyviszam;
    r << s("Árjegyzék tételei ... ") + QString::number(m_svc.sorokSzama()) + s(" db");
    r << s("Feldolgozható tételek száma ... ") + QString::number(m_svc.azonositottDb()) + s(" db");
    return r;
}

QString Tarjegyzek_betoltesForm::kerdes() const { return ArjegyzekBetoltes::atarazasKerdes(); }

QString Tarjegyzek_betoltesForm::folyamatFejlec() const { return s("Kis türelmet...\rAz átárazás folyamatban."); }

bulk::Futas Tarjegyzek_betoltesForm::futtat(const std::function<bool(int, int)>& halad)
{
    return m_svc.atarazas(halad);
}

// The message comes first, since accept() ends the dialog.
void Tarjegyzek_betoltesForm::futasUtan()
{
    platform::ui::showMessage(ArjegyzekBetoltes::keszUzenet());
    accept();
}

} // namespace importexport
