/*
 * Lets the user pick a base price by radio button or from a grid of offers, apply a discount and
 * hand back one resulting price. The window computes nothing itself: each input is passed to
 * adatok, and showResult then displays adatok.eredmeny. valaszt is the entry point that fills
 * adatok, runs the dialog and returns the result. The show event lets adatok settle the starting
 * base and mirrors it in the widgets, so the inputs must be in place before exec.
 */
#include "documents/entry/window/raktar_egysegar_szerkeszto_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "documents/entry/session/db_names.h"
#include "platform/decimal/decimal.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/picker_row.h"
#include "platform/ui/action_boundary.h"
#include "documents/entry/window/grid_oszlop.h"
#include "platform/widgets/dataset_model.h"

namespace documents::entry {

namespace {

// The three price fields and the result go through here, so they ask for the same 4 decimals.
QString penz(const Decimal& d, int tizedes = 4) { return d.toHungarian(tizedes); }

} // namespace

// adatok is owned by the dialog and dies with it, so a result has to be copied out beforehand, as
// valaszt does. listaarrolIndul is only stored here and takes effect in showEvent.
TRaktar_EgysegarSzerkesztoForm::TRaktar_EgysegarSzerkesztoForm(TDM& dm, bool listaarrolIndul, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
    , adatok(dm)
    , m_listaarrolIndul(listaarrolIndul)
{
    setObjectName(QStringLiteral("Raktar_EgysegarSzerkesztoForm"));
    setWindowTitle(QStringLiteral("Egységár szerkesztő"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto radio = [&](const QString& name, const QString& text, int row) {
        auto* r = new QRadioButton(text);
        r->setObjectName(name);
        grid->addWidget(r, row, 0);
        return r;
    };
    auto edit = [&](const QString& name, int row, int col, bool readOnly) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        grid->addWidget(e, row, col);
        return e;
    };
    RadioButton_alapert = radio(QStringLiteral("RadioButton_alapert"), QStringLiteral("Alapértelmezett egységár:"), 0);
    Edit_alapert = edit(QStringLiteral("Edit_alapert"), 0, 1, true);
    RadioButton_jelenlegi = radio(QStringLiteral("RadioButton_jelenlegi"), QStringLiteral("Jelenlegi egységár:"), 1);
    Edit_jelenlegi = edit(QStringLiteral("Edit_jelenlegi"), 1, 1, true);
    Edit_jelenlegi_egyesegar_kedvezmeny = edit(QStringLiteral("Edit_jelenlegi_egyesegar_kedvezmeny"), 1, 2, true);
    RadioButton_rejtett =
        radio(QStringLiteral("RadioButton_rejtett"), QStringLiteral("Bizonylaton nem látszó tételek összege."), 2);
    Edit_rejtett = edit(QStringLiteral("Edit_rejtett"), 2, 1, true);
    RadioButton_valasztott = radio(QStringLiteral("RadioButton_valasztott"), QStringLiteral("Választott egységár:"), 3);
    // The group makes the four choices exclusive and gives them one common buttonClicked signal.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton_alapert, RadioButton_jelenlegi, RadioButton_rejtett, RadioButton_valasztott})
        group->addButton(r);
    root->addLayout(grid);

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* model = new platform::ui::DatasetModel(&adatok.ZQuery_egysegarak, this);
    // The price pattern asks for at least two and at most four decimals: 12.5 gets two, 12.3456
    // keeps all four.
    model->setColumns({oszlop(QStringLiteral("ar"), QStringLiteral("Egységár leírás"), 260, 0),
                       oszlop(QStringLiteral("egysegar"), QStringLiteral("Nettó egységár"), 100, 1, QStringLiteral("#,##0.00##")),
                       oszlop(QStringLiteral("egysegar_brutto"), QStringLiteral("Bruttó egységár"), 100, 2, QStringLiteral("#,##0.00##")),
                       oszlop(QStringLiteral("kedvezmeny"), QStringLiteral("Kedvezmény %"), 80, 3)});
    DBGrid1->setModel(model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Needs the selection model that setModel has just created, and comes before the
    // currentRowChanged connection below so that the query can be on the new row when Szamitas
    // runs.
    model->followCurrent(DBGrid1->selectionModel());
    // Mouse events of an item view arrive at its viewport but key events at the view itself, so
    // eventFilter has to be installed on both.
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    root->addWidget(DBGrid1, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Alkalmazott kedvezmény:")), 0, 0);
    RxCalcEdit_kedv = new QLineEdit(QStringLiteral("0"));
    RxCalcEdit_kedv->setObjectName(QStringLiteral("RxCalcEdit_kedv"));
    RxCalcEdit_kedv->setAlignment(Qt::AlignRight);
    bottom->addWidget(RxCalcEdit_kedv, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Végeredmény:")), 1, 0);
    Edit_eredmeny = new QLineEdit;
    Edit_eredmeny->setObjectName(QStringLiteral("Edit_eredmeny"));
    Edit_eredmeny->setReadOnly(true);
    Edit_eredmeny->setAlignment(Qt::AlignRight);
    bottom->addWidget(Edit_eredmeny, 1, 1);
    root->addLayout(bottom);

    root->addLayout(dmwindows::footButtonRow(
        {{RogzitButton, "RogzitButton", "Rögzít"}, {KilepesButton, "KilepesButton", "Kilépés"}}));

    // On create the current price is the base and nothing is discounted.
    RadioButton_jelenlegi->setChecked(true);
    // buttonClicked comes from user clicks, not from setChecked, so showEvent can set the radio
    // buttons without calling setAlap again.
    connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) { choiceChanged(); });
    // Runs at each keystroke, so half-typed input is normal. Text that does not parse counts as a
    // default Decimal instead of raising a message.
    connect(RxCalcEdit_kedv, &QLineEdit::textEdited, this, [this](const QString& text) {
        adatok.setKedvezmeny(Decimal::parseHungarian(text).value_or(Decimal()));
        showResult();
    });
    connect(RxCalcEdit_kedv, &QLineEdit::returnPressed, this, &QDialog::accept);
    // Accepting computes nothing; eredmeny is taken as it stands. Each handler that changes an
    // input must therefore have brought it up to date already.
    connect(RogzitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
    // Moving to another offer recomputes but leaves the radio buttons alone; a mouse click in the
    // grid is what switches to the chosen offer.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        adatok.Szamitas();
        showResult();
    });
}

std::optional<platform::Decimal> TRaktar_EgysegarSzerkesztoForm::valaszt(TDM& dm, bool listaarrolIndul,
                                                                         const platform::Decimal& listaar,
                                                                         const platform::Decimal& vegosszeg, int tetelKod,
                                                                         const platform::Decimal& ertek, QWidget* parent)
{
    TRaktar_EgysegarSzerkesztoForm dialog(dm, listaarrolIndul, parent);
    // exec triggers showEvent, which displays these values, so they are set before it. The list
    // price becomes the default price, ertek the current one and vegosszeg the hidden total: an
    // ertek of 1250 appears in Edit_jelenlegi.
    dialog.adatok.tetelKod = tetelKod;
    dialog.adatok.alapertelmezettAr = listaar;
    dialog.adatok.jelenlegiAr = ertek;
    dialog.adatok.rejtettOsszeg = vegosszeg;
    // Cancelling gives nullopt, which the caller can tell apart from a chosen price of zero.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.adatok.eredmeny;
}

void TRaktar_EgysegarSzerkesztoForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    // Comes before the widgets are filled, because the base, the current discount and whether the
    // hidden total may be chosen are read from adatok right after it.
    platform::ui::runAction([this] { adatok.FormShow(m_listaarrolIndul); });
    Edit_alapert->setText(penz(adatok.alapertelmezettAr));
    Edit_jelenlegi->setText(penz(adatok.jelenlegiAr));
    Edit_jelenlegi_egyesegar_kedvezmeny->setText(adatok.jelenlegiKedvezmeny.toHungarian(0) + QStringLiteral(" %"));
    Edit_rejtett->setText(penz(adatok.rejtettOsszeg));
    RadioButton_rejtett->setEnabled(adatok.rejtettValaszthato);
    using A = EgysegarSzerkeszto::Alap;
    // Mirrors the base held by adatok, replacing the button ticked in the constructor.
    switch (adatok.alap) {
    case A::Alapertelmezett: RadioButton_alapert->setChecked(true); break;
    case A::Jelenlegi: RadioButton_jelenlegi->setChecked(true); break;
    case A::Rejtett: RadioButton_rejtett->setChecked(true); break;
    case A::Valasztott: RadioButton_valasztott->setChecked(true); break;
    }
    showResult();
    QDialog::showEvent(e);
    // With the focus here the user can type a discount at once, and Enter in this field accepts
    // the dialog.
    RxCalcEdit_kedv->setFocus();
}

bool TRaktar_EgysegarSzerkesztoForm::eventFilter(QObject* watched, QEvent* e)
{
    // A click in the list takes the chosen offer as the base; a key in it
    // recomputes once the cursor has moved.
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // setChecked does not emit buttonClicked, so choiceChanged is called by hand. The view has
        // already moved its current row on the mouse press, so the release works with the clicked
        // offer.
        RadioButton_valasztott->setChecked(true);
        choiceChanged();
    } else if (watched == DBGrid1 && e->type() == QEvent::KeyRelease) {
        adatok.Szamitas();
        showResult();
    }
    // Neither branch consumes the event, so the grid still gets its own mouse and key handling.
    return QDialog::eventFilter(watched, e);
}

void TRaktar_EgysegarSzerkesztoForm::choiceChanged()
{
    using A = EgysegarSzerkeszto::Alap;
    // The current price is the fallback when none of the other three buttons is checked.
    A a = A::Jelenlegi;
    if (RadioButton_alapert->isChecked()) a = A::Alapertelmezett;
    else if (RadioButton_rejtett->isChecked()) a = A::Rejtett;
    else if (RadioButton_valasztott->isChecked()) a = A::Valasztott;
    adatok.setAlap(a);
    // The base is read back because adatok may hold another one than was asked for. If the hidden
    // total was clicked but alap is Jelenlegi afterwards, the radio button returns to the current
    // price, so the screen matches the result.
    if (adatok.alap == A::Jelenlegi) RadioButton_jelenlegi->setChecked(true);
    showResult();
}

// Only displays; call it after adatok has been changed.
void TRaktar_EgysegarSzerkesztoForm::showResult() { Edit_eredmeny->setText(penz(adatok.eredmeny)); }

} // namespace documents::entry
