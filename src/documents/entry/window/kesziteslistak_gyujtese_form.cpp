/*
 * Builds a modal dialog over two read-only queries held in the caller's KesziteslistakGyujtese:
 * the upper grid shows the lists, the lower one the lines of the current list. FrissitExecute
 * copies the dates and the checkbox into adatok, has it run the query and then selects the row of
 * the query's current record. A change of current row makes adatok reload the lines. Choosing a
 * list by button, double click or Enter in the upper grid closes the dialog as accepted only if
 * adatok reports success. The calls into adatok's methods go through runAction.
 */
#include "documents/entry/window/kesziteslistak_gyujtese_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "documents/entry/window/grid_oszlop.h"
#include "platform/widgets/dataset_model.h"

namespace documents::entry {

// Both dm and the rules object are kept by reference, so they must outlive the dialog. The filters
// and the two queries live in that object, not in the window, and remain with the caller after the
// dialog is gone.
TKesziteslistak_gyujteseForm::TKesziteslistak_gyujteseForm(TDM& dm, KesziteslistakGyujtese& a, const QString& fajtaNev,
                                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
    , adatok(a)
{
    // showEvent passes this name to LoadGridLayout, so changing it changes which layout is asked
    // for.
    setObjectName(QStringLiteral("Kesziteslistak_gyujteseForm"));
    setWindowTitle(QStringLiteral("Összekészítés listák keresése"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    auto* szurok = new QFormLayout;
    auto* datumok = new QHBoxLayout;
    DateTimePicker1 = dmwindows::dateField(this, QStringLiteral("DateTimePicker1"), adatok.datum1);
    DateTimePicker2 = dmwindows::dateField(this, QStringLiteral("DateTimePicker2"), adatok.datum2);
    // The filter sits on the date edits themselves so that eventFilter sees Enter there and
    // refreshes the lists.
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->installEventFilter(this);
        datumok->addWidget(d);
    }
    szurok->addRow(QStringLiteral("Lista rögzítés dátuma:"), datumok);
    Label_fajta = new QLabel(fajtaNev);
    Label_fajta->setObjectName(QStringLiteral("Label_fajta"));
    szurok->addRow(QStringLiteral("Bizonylat szűrő:"), Label_fajta);
    Label_felhasznalo = new QLabel;
    Label_felhasznalo->setObjectName(QStringLiteral("Label_felhasznalo"));
    szurok->addRow(QStringLiteral("Felhasználó:"), Label_felhasznalo);
    // Left unticked here; showEvent ticks it before the first query runs.
    CheckBox_meg_nem = new QCheckBox(QStringLiteral("Csak még be nem töltött összekészítés lista megjelenítése"));
    CheckBox_meg_nem->setObjectName(QStringLiteral("CheckBox_meg_nem"));
    szurok->addRow(CheckBox_meg_nem);
    root->addLayout(szurok);

    DBGridMAIN = new QTableView;
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    // The model works on the query inside adatok through a pointer. A Qt view does not take
    // ownership of its model, so the dialog is made the parent.
    auto* listak = new platform::ui::DatasetModel(&adatok.kesziteslista_fej_ZReadOnlyQuery, this);
    // The last argument is the column's place, 0 to 9 here. A column inserted in the middle needs
    // the ones after it renumbered.
    listak->setColumns({oszlop(QStringLiteral("nev"), QStringLiteral("Név"), 150, 0),
                        oszlop(QStringLiteral("telj_datum"), QStringLiteral("Teljesítés dátum"), 80, 1),
                        oszlop(QStringLiteral("kelte"), QStringLiteral("Kelte"), 80, 2),
                        oszlop(QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz. határidő"), 80, 3),
                        oszlop(QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("Nettó végösszeg"), 100, 4),
                        oszlop(QStringLiteral("brutto_arbevetel_vegosszeg_huf"), QStringLiteral("Bruttó végösszeg"), 100, 5),
                        oszlop(QStringLiteral("telepules"), QStringLiteral("Település"), 100, 6),
                        oszlop(QStringLiteral("cim"), QStringLiteral("Cím"), 120, 7),
                        oszlop(QStringLiteral("atvevo"), QStringLiteral("Munkatárs"), 100, 8),
                        oszlop(QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("Raktármozgás bizonylat"), 100, 9)});
    // setModel gives the view a new selection model, so followCurrent and the currentRowChanged
    // connection below have to come after it; hooked up earlier they would miss the row changes.
    DBGridMAIN->setModel(listak);
    DBGridMAIN->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listak->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->installEventFilter(this);
    root->addWidget(DBGridMAIN, 2);
    DBGridTetel = new QTableView;
    DBGridTetel->setObjectName(QStringLiteral("DBGridTetel"));
    // The lines are for display: this grid gets neither followCurrent nor the event filter, so
    // Enter in it does not choose a list.
    auto* tetelek = new platform::ui::DatasetModel(&adatok.kesziteslista_ZReadOnlyQuery, this);
    tetelek->setColumns({oszlop(QStringLiteral("lang_0000040e"), QStringLiteral("Név"), 150, 0),
                         oszlop(QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"), 70, 1),
                         oszlop(QStringLiteral("mee"), QStringLiteral("Mee."), 50, 2),
                         oszlop(QStringLiteral("tetel_sor2"), QStringLiteral("Megnevezés II."), 100, 3),
                         oszlop(QStringLiteral("tetel_sor3"), QStringLiteral("Megnevezés III."), 100, 4),
                         oszlop(QStringLiteral("tetel_sor4"), QStringLiteral("Megnevezés IV."), 100, 5),
                         oszlop(QStringLiteral("afa_kulcs_ertek"), QStringLiteral("ÁFA"), 50, 6),
                         oszlop(QStringLiteral("forras_raktar_ujkeszlet"), QStringLiteral("Forrás raktár újkészlet"), 90, 7),
                         oszlop(QStringLiteral("cel_raktar_ujkeszlet"), QStringLiteral("Cél raktár újkészlet"), 90, 8),
                         oszlop(QStringLiteral("netto_arbevetel"), QStringLiteral("Nettó árbevétel"), 100, 9),
                         oszlop(QStringLiteral("brutto_arbevetel"), QStringLiteral("Bruttó árbevétel"), 100, 10)});
    DBGridTetel->setModel(tetelek);
    DBGridTetel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(DBGridTetel, 1);

    auto* gombok = new QHBoxLayout;
    // Object names are plain ASCII, while captions hold accented letters and must be decoded as
    // UTF-8. The buttons have no parent yet; they get the dialog as parent when the row is added
    // to root.
    auto gomb = [&](const char* nev, const char* felirat) {
        auto* b = new QPushButton(QString::fromUtf8(felirat));
        b->setObjectName(QString::fromLatin1(nev));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
        // widget, such as the checkbox, would then press one of them.
        b->setAutoDefault(false);
        gombok->addWidget(b);
        return b;
    };
    KivalasztButton = gomb("KivalasztButton", "Kiválasztás");
    FrissitButton = gomb("FrissitButton", "Frissítés");
    TorlesButton = gomb("TorlesButton", "Végleges törlés");
    gombok->addStretch();
    KilepesButton = gomb("KilepesButton", "Kilépés");
    root->addLayout(gombok);

    connect(KivalasztButton, &QPushButton::clicked, this, &TKesziteslistak_gyujteseForm::KivalasztExecute);
    connect(FrissitButton, &QPushButton::clicked, this, &TKesziteslistak_gyujteseForm::FrissitExecute);
    connect(TorlesButton, &QPushButton::clicked, this, &TKesziteslistak_gyujteseForm::TorlesExecute);
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridMAIN, &QTableView::doubleClicked, this, &TKesziteslistak_gyujteseForm::KivalasztExecute);
    // Connected after followCurrent on purpose: Qt calls slots in the order of connection, so the
    // query can be on the new row before the lines are reloaded for it.
    connect(DBGridMAIN->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { platform::ui::runAction([this] { adatok.tetelekFrissitese(); }); });
    // A changed filter queries nothing by itself. It only sets the button's ImageIndex to 1, and
    // FrissitExecute puts it back to 0 once the lists have been refreshed.
    auto valtozott = [this] { FrissitButton->setProperty("ImageIndex", 1); };
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, valtozott);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, valtozott);
    connect(CheckBox_meg_nem, &QCheckBox::toggled, this, valtozott);
}

void TKesziteslistak_gyujteseForm::showEvent(QShowEvent* e)
{
    // The box is ticked first because FrissitExecute reads it. If that changes its state, the
    // toggled signal sets ImageIndex to 1, which the refresh below clears again. As this runs at
    // each show, an unticked box does not survive hiding and reopening the window.
    CheckBox_meg_nem->setChecked(true);
    IniFunct::SetFormAppearance(m_dm, this);
    FrissitExecute();
    IniFunct::LoadGridLayout(m_dm, objectName(), DBGridMAIN);
    QDialog::showEvent(e);
}

void TKesziteslistak_gyujteseForm::FrissitExecute()
{
    // adatok sees the filters only through these assignments, so they must come before Frissit.
    adatok.datum1 = DateTimePicker1->date();
    adatok.datum2 = DateTimePicker2->date();
    adatok.csakMegBeNemToltott = CheckBox_meg_nem->isChecked();
    Label_felhasznalo->setText(IniFunct::MainTable.UserId);
    platform::ui::runAction([this] { adatok.Frissit(); });
    FrissitButton->setProperty("ImageIndex", 0);
    const auto& q = adatok.kesziteslista_fej_ZReadOnlyQuery;
    // Record numbers count from 1 and view rows from 0, so record 3 is row 2. An inactive or empty
    // query has no row to select and is skipped. If the view's current row changes here, the lines
    // are reloaded by the currentRowChanged handler.
    if (q.isActive() && !q.isEmpty()) DBGridMAIN->selectRow(q.recNo() - 1);
}

void TKesziteslistak_gyujteseForm::KivalasztExecute()
{
    // Starts as false, so the dialog stays open unless Kivalaszt has returned true.
    bool valasztott = false;
    platform::ui::runAction([this, &valasztott] { valasztott = adatok.Kivalaszt(); });
    if (valasztott) accept();
}

void TKesziteslistak_gyujteseForm::TorlesExecute()
{
    // Works from adatok as the last refresh left it: filter edits made since then are still only
    // in the widgets.
    platform::ui::runAction([this] { adatok.Torles(); });
}

bool TKesziteslistak_gyujteseForm::eventFilter(QObject* watched, QEvent* e)
{
    // Enter is swallowed by returning true, so neither the watched widget nor the dialog acts on
    // it as well. In the upper grid it chooses the list; in the two date edits, the other watched
    // widgets, it refreshes. Other keys pass through unchanged.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBGridMAIN) KivalasztExecute();
            else FrissitExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace documents::entry
