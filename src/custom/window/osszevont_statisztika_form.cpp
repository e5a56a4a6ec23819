/*
 * Builds the filter window of a combined statistics list and turns its controls into an
 * OsszevontSzuro. The constructor creates the controls and their lasting defaults; FormShow clears
 * the chosen codes and reloads what depends on settings. Both outputs start from szuro(): the
 * preview hands over a callback that runs the statistics, while the export runs them itself and
 * copies the rows. The pickers and eventFilter work on the same code variables and edit boxes that
 * szuro() reads, so a code and its text have to change together.
 */
#include "custom/window/osszevont_statisztika_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "custom/window/custom_b_reszek.h"
#include "custom/window/radio_csoport.h"
#include "data/ini_funct_settings.h"
#include "data/pick_reference.h"
#include "data/windows/ini_funct_widgets.h"
#include "lists/trade/window/fajta_panel.h"
#include "platform/ui/dialog_service.h"

namespace custom {

using Form = TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm;

Form::TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_stat(std::make_unique<OsszevontStatisztika>(&conn))
{
    setObjectName(QStringLiteral("EGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm"));
    setWindowTitle(OsszevontStatisztika::cim());
    auto* outer = new QVBoxLayout(this);
    cbCimPanel(this, outer)->setObjectName(QStringLiteral("Panel_cim"));
    auto* form = new QFormLayout;
    outer->addLayout(form);
    // epit fills in the date and radio pointers, which are null until then; the default dates set
    // further down depend on it.
    m_datum.epit(this, form, DateTimePicker_szabad1, DateTimePicker_szabad2, RadioButton_kelte, RadioButton_telj,
                 RadioButton_fizhat);
    auto* fajtaSor = new QVBoxLayout;
    QPushButton* fajtaGomb = lists::fajtaPanel(this, fajtaSor, CheckBox_fajta, Edit_Fajta, m_fajtak, true);
    connect(fajtaGomb, &QPushButton::clicked, this, [this] { m_fajtak.valaszt(&m_conn); });
    outer->addLayout(fajtaSor);
    auto* keresok = new QFormLayout;
    outer->addLayout(keresok);
    analyses::keresoSor(this, keresok, Edit_uzletkoto_kod, QStringLiteral("Edit_uzletkoto_kod"), QStringLiteral("SpeedButton_uzletkoto"),
                        QStringLiteral("Üzletkötő:"), [this] { uzletkotoValaszt(); });
    analyses::keresoSor(this, keresok, Edit_iranyitoszam_kod, QStringLiteral("Edit_iranyitoszam_kod"),
                        QStringLiteral("SpeedButton_iranyitoszam"), QStringLiteral("Irányítószám:"), [this] { iranyitoszamValaszt(); });
    // No code variable stands behind the postal code: the text of the box is the filter value, so
    // typing has to be possible as well as picking.
    Edit_iranyitoszam_kod->setReadOnly(false);
    analyses::keresoSor(this, keresok, Edit_partner_kod, QStringLiteral("Edit_partner_kod"), QStringLiteral("SpeedButton_partner"),
                        QStringLiteral("Jell. beszállító:"), [this] { partnerValaszt(); });
    auto* racs = new QGridLayout;
    outer->addLayout(racs);
    // The position of a caption is the value szuro() passes on as sorrend, so moving or inserting
    // one changes what an index means.
    RadioGroup_sorrend = new RadioCsoport(QStringLiteral(" Sorrend "), {QStringLiteral("Név"), QStringLiteral("Besorolás"),
                                                                         QStringLiteral("sor2"), QStringLiteral("sor4")},
                                          QStringLiteral("RadioGroup_sorrend"), this);
    // szuro() casts this index to Teljesseg, so the captions have to follow the order of that
    // enum's values.
    RadioGroup1 = new RadioCsoport(QStringLiteral(" Teljesség "),
                                   {QStringLiteral("csak értékes sorok"), QStringLiteral("csak az időszakban eladott tételek"),
                                    QStringLiteral("minden sor")},
                                   QStringLiteral("RadioGroup1"), this);
    // FormShow selects by int(v.ertekeles) and szuro() casts the index back, so Atlagar has to be
    // 0 and Fifo 1 for caption and value to agree.
    RadioGroup_ertekelesmod = new RadioCsoport(QStringLiteral(" Választott értlékelési mód "),
                                               {ertekelesNev(Ertekeles::Atlagar), ertekelesNev(Ertekeles::Fifo)},
                                               QStringLiteral("RadioGroup_ertekelesmod"), this);
    RadioGroup_haszon_szazalek = new RadioCsoport(QStringLiteral(" Haszon % számítás módja  "),
                                                  {QStringLiteral("Nettó árbevétel profit tartalma"),
                                                   QStringLiteral("Beszerzési értékre rakott haszon")},
                                                  QStringLiteral("RadioGroup_haszon_szazalek"), this);
    racs->addWidget(RadioGroup_sorrend, 0, 0);
    racs->addWidget(RadioGroup1, 0, 1);
    racs->addWidget(RadioGroup_ertekelesmod, 1, 0);
    racs->addWidget(RadioGroup_haszon_szazalek, 1, 1);
    CheckBox_Torvek_For_Cut = new QCheckBox(QStringLiteral("\"Torvek For Cut\" elrejtése a névben"), this);
    CheckBox_Torvek_For_Cut->setObjectName(QStringLiteral("CheckBox_Torvek_For_Cut"));
    outer->addWidget(CheckBox_Torvek_For_Cut);
    analyses::ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { NyomtatasExecute(); });
    analyses::ablakAkcio(this, Export, "Export", QStringLiteral("direkt Export"), [this] { ExportExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 0);
    analyses::addGombsor(this, outer, {Nyomtatas, Export, Segitseg, Kilepes});
    // The period and the profit-percent mode as the window starts.
    DateTimePicker_szabad1->setDate(QDate::currentDate().addDays(-90));
    DateTimePicker_szabad2->setDate(QDate::currentDate());
    // Index 1 is the second caption, profit laid on the purchase value.
    RadioGroup_haszon_szazalek->setItemIndex(1);
    // Has to be set before FormShow, which asks m_fajtak for the names.
    m_fajtak.kod = IniFunct::MainTable.UresFajtaKod;
    resize(512, 485);
    FormCreate();
}

Form::~TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm() = default;

// Partner, salesperson, postal code, sort order and completeness start afresh on each showing; the
// dates, the profit mode and the Torvek check box are not touched and keep what the user left.
void Form::FormShow()
{
    PartnerKod = 0;
    Edit_partner_kod->clear();
    // -1, not 0, means that no salesperson is chosen, and eventFilter passes the same value for
    // this box. For the partner the empty code is 0.
    UzletkotoKod = -1;
    Edit_uzletkoto_kod->clear();
    Edit_iranyitoszam_kod->clear();
    RadioGroup_sorrend->setItemIndex(0);
    RadioGroup1->setItemIndex(0);
    m_fajtak.nevek(&m_conn);
    // Read on each showing, so a changed setting takes effect without building the window again.
    m_stat->setNevsorok(analyses::analizisBeallitasok(m_conn).tetelNevsorok);
    const ErtekelesValasztas v = ertekelesValasztas(m_conn);
    // Where the settings leave no choice the group is disabled but still gets its index, since
    // szuro() reads it either way.
    RadioGroup_ertekelesmod->setEnabled(v.valaszthato);
    RadioGroup_ertekelesmod->setItemIndex(int(v.ertekeles));
}

// Takes a snapshot of the controls, so the run that follows works on fixed values.
OsszevontSzuro Form::szuro()
{
    OsszevontSzuro sz;
    m_datum.kitolt(sz);
    analyses::fajtaSzuroOlvas(CheckBox_fajta, Edit_Fajta, sz.fajtaSzuro, sz.fajtaNev);
    sz.fajta = m_fajtak.kod;
    sz.szallitoKod = PartnerKod;
    sz.szallitoNev = Edit_partner_kod->text();
    uzletkotoValasztas(m_conn, UzletkotoKod, sz);
    sz.iranyitoszam = Edit_iranyitoszam_kod->text().trimmed();
    sz.sorrend = RadioGroup_sorrend->itemIndex();
    // itemIndex() is -1 when no button is checked; qMax turns that into 0, the first choice, so
    // the cast gets no negative value. An index of 2 stays 2.
    sz.teljesseg = Teljesseg(qMax(0, RadioGroup1->itemIndex()));
    sz.ertekeles = Ertekeles(qMax(0, RadioGroup_ertekelesmod->itemIndex()));
    sz.haszonSzazalek = HaszonSzazalek(qMax(0, RadioGroup_haszon_szazalek->itemIndex()));
    sz.torvekForCutRejtve = CheckBox_Torvek_For_Cut->isChecked();
    return sz;
}

void Form::NyomtatasExecute()
{
    const OsszevontSzuro sz = szuro();
    // Here the statistics run only through the callback. It holds sz by reference, so it has to be
    // called before this method returns and must not be stored for later.
    analyses::elonezetAtad(m_stat->report(), m_stat->TetelekZReadOnlyQuery(), OsszevontStatisztika::reportNumber(), m_footer,
                           [this, &sz] { m_stat->run(sz); });
}

void Form::ExportExecute()
{
    const OsszevontSzuro sz = szuro();
    // The query has to be run before DatasetExportRows wraps it; otherwise the export would see
    // the rows of an earlier run or none.
    m_stat->run(sz);
    IniFunct::DatasetExportRows rows(m_stat->TetelekZReadOnlyQuery());
    IniFunct::ExportQueryToClipboard(rows, true);
    platform::ui::showMessage(QStringLiteral("Vágólapra rögzítve."));
}

void Form::uzletkotoValaszt()
{
    analyses::kodValaszt<pick::UzletkotoPicker>(&m_conn, analyses::KodNev::Uzletkoto, UzletkotoKod, Edit_uzletkoto_kod);
}

void Form::iranyitoszamValaszt()
{
    analyses::iranyitoszamValaszt(Edit_iranyitoszam_kod);
}

void Form::partnerValaszt()
{
    analyses::partnerKodValaszt(&m_conn, PartnerKod, Edit_partner_kod);
}

// Handles keys in the three code boxes. A helper that returns true has dealt with the key and the
// event stops here; otherwise the next box is tried, and the base class comes last.
bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::kodMezoBillentyu(watched, event, Edit_uzletkoto_kod, UzletkotoKod, [this] { uzletkotoValaszt(); }, -1))
        return true;
    if (analyses::kodMezoBillentyu(watched, event, Edit_partner_kod, PartnerKod, [this] { partnerValaszt(); }))
        return true;
    if (watched == Edit_iranyitoszam_kod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            iranyitoszamValaszt();
            return true;
        }
        // Returning true keeps the key from the edit itself, so Delete empties the whole box: with
        // 1134 and the cursor in front, the result is an empty text, not 134.
        if (key == Qt::Key_Delete) {
            Edit_iranyitoszam_kod->clear();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace custom
