/*
 * Lists worksheets in a document grid and a line grid, previews single documents and prints the
 * whole filtered list. Most of the window comes from RaktarListaAblak; this class supplies the
 * action table, the filter rows, the line columns and the reports. Filter edits only set a refresh
 * mark through frissitesJel(), and listazas() reloads first when the mark is on. Single-document
 * commands work on the current row of m_lista. While the list is printed, the grid updates and
 * line reloads are switched off and must be put back afterwards.
 */
#include "custom/window/munkalapok_form.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/kereso_mezok.h"
#include "data/windows/register_window.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace custom {

using platform::ui::GridColumn;
using dmwindows::racsOszlop;

namespace {

// The names are keys: the header, the grid menus, akcio() and action() refer to these exact
// strings, so a renamed entry has to be changed there too. At namespace scope the array behind the
// list lives as long as the program.
const std::initializer_list<dmwindows::AkcioLeiras> kAkciok = {
    {"Munkalap", "Munkalap megjelenítés"},
    {"RaktarbizonylatNezet", "Raktárbizonylat megjelenítés"},
    {"FobizonylatNezet", "Főbizonylat megjelenítés"},
    {"Listazas", "Listázás"},
    {"Frissit", "Frissítés"},
    {"OszlopKarbantartas", "Táblázat oszlopainak karbantartása"},
    {"OszlopMentes", "Táblázat oszlopbeállításainak mentése"},
    {"OszlopKarbantartas2", "Táblázat oszlopainak karbantartása"},
    {"OszlopMentes2", "Táblázat oszlopbeállításainak mentése"},
    {"Segitseg", "Segítség"},
    {"Kilepes", "Kilépés"},
};

// Shared title of the two messages, for no selected row and for an empty list.
const QString kMegjelenitesHiba = QStringLiteral("Bizonylat megjelenítési hiba");

} // namespace

// Actions are built first because the header and the grid menus refer to them by name; the grids
// are built before racsokBe() puts them under the filters, and FormCreate() closes the
// construction.
TEGYEDI_56_Munkalap_WQTM_Form::TEGYEDI_56_Munkalap_WQTM_Form(TDM& dm, QWidget* parent)
    : RaktarListaAblak(dm, parent)
    , m_lista(dm)
    , m_munkalap(std::make_unique<TQuickRep_EGYEDI_56_QR_Munkalap>(dm))
{
    setObjectName(QStringLiteral("EGYEDI_56_Munkalap_WQTM_Form"));
    setWindowTitle(QStringLiteral("Munkalapok"));
    // Delete leaves a warehouse the movement type gives; Enter on a grid is
    // the grid's.
    m_torlesCsakValaszthato = true;
    m_enterRacsonTovabb = false;
    auto* root = new QVBoxLayout(this);
    buildActions();
    fejlecEpit(root, {"Munkalap", "RaktarbizonylatNezet", "FobizonylatNezet", "Listazas", "Frissit", "Segitseg", "Kilepes"},
               QStringLiteral("Munkalapok"), "Panel_cim");
    auto* sor = new QHBoxLayout;
    root->addLayout(sor);
    auto* bal = new QFormLayout;
    sor->addLayout(bal);
    auto* jobb = new QFormLayout;
    sor->addLayout(jobb);
    buildFilters(bal, jobb);
    buildGrids();
    racsokBe(root);
    resize(900, 600);
    FormCreate();
}

TEGYEDI_56_Munkalap_WQTM_Form::~TEGYEDI_56_Munkalap_WQTM_Form() = default;

// akciokEpit() makes the actions from the table, then akcio() attaches handlers by name. Only the
// three commands special to this window get a handler here.
void TEGYEDI_56_Munkalap_WQTM_Form::buildActions()
{
    akciokEpit(kAkciok);
    akcio("FobizonylatNezet", [this] {
        if (vanKijelolt()) bizonylatNezet(kinds::PrintRole::Document);
    });
    akcio("Munkalap", [this] {
        // Code 0 means there is no current document, so the user gets a message instead of an
        // empty preview.
        if (m_lista.kod() == 0) {
            platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), kMegjelenitesHiba);
            return;
        }
        // The report has to know its document before Preview() starts.
        m_munkalap->BizonylatKod = m_lista.kod();
        m_munkalap->Preview();
    });
    akcio("Listazas", [this] { listazas(); });
}

void TEGYEDI_56_Munkalap_WQTM_Form::buildFilters(QFormLayout* bal, QFormLayout* jobb)
{
    SpeedButton_mozgasnem = analyses::keresoSor(this, bal, Edit_Mozgasnem_kod, QStringLiteral("Edit_Mozgasnem_kod"),
                                                QStringLiteral("SpeedButton_mozgasnem"), QStringLiteral("Mozgásnem:"),
                                                [this] { mozgasnemValaszt(); });
    SpeedButton_forrasraktar = analyses::keresoSor(this, bal, Edit_Forrasraktar_kod, QStringLiteral("Edit_Forrasraktar_kod"),
                                                   QStringLiteral("SpeedButton_forrasraktar"), QStringLiteral("Forrás raktár:"),
                                                   [this] { forrasValaszt(); });
    SpeedButton_celraktar = analyses::keresoSor(this, bal, Edit_Celraktar_kod, QStringLiteral("Edit_Celraktar_kod"),
                                                QStringLiteral("SpeedButton_celraktar"), QStringLiteral("Cél raktár:"),
                                                [this] { celValaszt(); });
    SpeedButton_Partner = analyses::keresoSor(this, bal, Edit_partner_nev, QStringLiteral("Edit_partner_nev"),
                                              QStringLiteral("SpeedButton_Partner"), QStringLiteral("Partner:"),
                                              [this] { partnerValaszt(); });
    jobb->addRow(QStringLiteral("Készlet könyvelés dátuma:"), datumSor(QStringLiteral("yyyy.MM.dd.")));
    auto* szam = new QHBoxLayout;
    szam->addWidget(evMezo());
    // A change of the year only marks the list as out of date, like the number field below; no
    // query runs while the user is still editing.
    connect(RxSpinEdit_ev, &QSpinBox::valueChanged, this, [this] { frissitesJel(); });
    Edit_bizonylatszam = new QLineEdit(this);
    Edit_bizonylatszam->setObjectName(QStringLiteral("Edit_bizonylatszam"));
    Edit_bizonylatszam->installEventFilter(this);
    // textEdited is emitted for typing only, so setting or clearing the text from code leaves the
    // refresh mark alone.
    connect(Edit_bizonylatszam, &QLineEdit::textEdited, this, [this] { frissitesJel(); });
    szam->addWidget(Edit_bizonylatszam);
    jobb->addRow(QStringLiteral("Rk. Biz.szám:"), szam);
    jobb->addRow(torlesGomb(QStringLiteral("Szűrési feltételek törlése")));
}

void TEGYEDI_56_Munkalap_WQTM_Form::buildGrids()
{
    std::vector<GridColumn> tetel = {
        racsOszlop("lang_0000040e", QStringLiteral("Név")),
        racsOszlop("mennyiseg", QStringLiteral("Mennyiség")),
        racsOszlop("mee", QStringLiteral("Mee.")),
        racsOszlop("netto_arbevetel", QStringLiteral("Árbevétel")),
        racsOszlop("sor2", QStringLiteral("Megnevezés II.")),
        racsOszlop("sor3", QStringLiteral("Megnevezés III.")),
    };
    // The value columns shared through the base class go between sor3 and sor4; the order of this
    // vector is the order handed to the grid.
    for (const GridColumn& c : tetelErtekOszlopok()) tetel.push_back(c);
    tetel.insert(tetel.end(), {
                                  racsOszlop("sor4", QStringLiteral("sor4")),
                                  racsOszlop("forras_raktar", QStringLiteral("Forrás raktár")),
                                  racsOszlop("cel_raktar", QStringLiteral("Cél raktár")),
                              });
    // The two lists are the menus of the two grids. Each has its own pair of column actions, the
    // line grid's ending in 2, so that a command acts on the right grid.
    racsokEpit({}, tetel,
               {"Munkalap", "RaktarbizonylatNezet", "FobizonylatNezet", "Listazas", "OszlopKarbantartas", "OszlopMentes",
                "Kilepes"},
               {"OszlopKarbantartas2", "OszlopMentes2", "Kilepes"});
    DBGridTetel->installEventFilter(this);
}

void TEGYEDI_56_Munkalap_WQTM_Form::mutatasElott() { Edit_bizonylatszam->clear(); }

// The base class sets up the window first; then the header gets an ascending arrow on the document
// number.
void TEGYEDI_56_Munkalap_WQTM_Form::FormShow()
{
    RaktarListaAblak::FormShow();
    // The column is looked up by field name, since its position is not fixed here; -1 means it is
    // not among the columns, and then no arrow is set.
    const int oszlop = [this] {
        for (int i = 0; i < m_fejModel->columnCount(); ++i)
            if (const GridColumn* c = m_fejModel->columnAt(i); c && c->fieldName == QLatin1String("raktar_mozgas_bizonylat"))
                return i;
        return -1;
    }();
    if (oszlop >= 0) {
        DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
        DBGridMAIN->horizontalHeader()->setSortIndicator(oszlop, Qt::AscendingOrder);
    }
}

// Follows the current row: the main document can be opened only where m_lista says there is one to
// show.
void TEGYEDI_56_Munkalap_WQTM_Form::sorAllapot()
{
    action(QStringLiteral("FobizonylatNezet"))->setEnabled(m_lista.fobizonylatNezheto());
}

void TEGYEDI_56_Munkalap_WQTM_Form::listazas()
{
    // Filters changed since the last load are applied first, so the printed list matches what the
    // fields show.
    if (m_lista.FrissitesJel) frissit();
    // Leaves before anything is switched off, so there is nothing to restore on this path.
    if (m_lista.raktar_mozgas_fej_ZReadOnlyQuery.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"), kMegjelenitesHiba);
        return;
    }
    // The grid and the line list stay still while the engine walks the rows;
    // afterwards the list has its own order back.
    auto& fej = m_lista.raktar_mozgas_fej_ZReadOnlyQuery;
    fej.disableControls();
    m_lista.TetelFrissites = false;
    // Runs on every way out, an exception from the preview included. The line refresh is switched
    // on before Frissit(), so the reload happens in the normal state. Frissit() goes through
    // runAction because an exception leaving a scope guard's destructor would end the program.
    const auto vissza = qScopeGuard([this, &fej] {
        fej.enableControls();
        m_lista.TetelFrissites = true;
        platform::ui::runAction([this] { m_lista.Frissit(); });
        szuroMutatas();
    });
    // ListaMegnyit is passed as a callback, so the list is opened for printing when the preview
    // asks for it and not at this call.
    analyses::elonezetAtad(m_lista.report(), fej, Munkalapok::reportNumber(), m_lablec, [this] { m_lista.ListaMegnyit(); });
}

} // namespace custom
