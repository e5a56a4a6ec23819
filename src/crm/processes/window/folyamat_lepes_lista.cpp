/*
 * Lists the steps of one template or process in a grid and edits the selected one in the fields
 * below it. m_lepesek mirrors the grid rows by index, m_edit is a working copy of the current or
 * new step, and m_pending tells whether that copy has unsaved changes. User input changes only
 * m_edit; Rogzites writes it through m_rules, after which reload reads the whole list again. While
 * code fills the widgets, m_loading silences the change handlers. A header code above 0 has to be
 * set with setFejKod before steps can be added.
 */
#include "crm/processes/window/folyamat_lepes_lista.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/munkatars_nev.h"
#include "data/pick_code.h"
#include "data/windows/picker_row.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using crm::Folyamatok;
using platform::ui::guarded;

namespace {

// Grid column positions. kLeiras exists only for processes and has to stay last, so that leaving
// it out for templates doesn't shift the others.
enum Oszlop { kBlokk, kFelelos, kHossz, kLeiras };

// An index outside the duration list, such as the -1 that stands for no choice in the combo, gives
// an empty text.
QString hosszSzoveg(int index)
{
    const auto& h = crm::FolyamatHossz();
    return index >= 0 && index < int(h.size()) ? h[size_t(index)].label : QString();
}

} // namespace

FolyamatLepesLista::FolyamatLepesLista(TDM& dm, platform::db::Connection& db, QString userId, Folyamatok::Tabla tabla,
                                       QWidget* parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_rules(db, std::move(userId))
    , m_tabla(tabla)
{
    setObjectName(QStringLiteral("FolyamatLepesLista"));
    const bool folyamat = tabla == Folyamatok::Tabla::Folyamat;
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("LepesGrid"));
    QStringList heads{folyamat ? QStringLiteral("Blokk") : QStringLiteral("Blokk tipusa"), QStringLiteral("Felelős"),
                      QStringLiteral("Hossz")};
    if (folyamat) heads << QStringLiteral("Leírás");
    Grid->setColumnCount(int(heads.size()));
    Grid->setHorizontalHeaderLabels(heads);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(kBlokk, 180);
    Grid->setColumnWidth(kFelelos, 150);
    Grid->setColumnWidth(kHossz, 110);
    // Header height plus 6 * 22 + 4 = 136 pixels; a header of 24 pixels gives a minimum of 160.
    Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height() + 6 * 22 + 4);
    left->addWidget(Grid, 1);

    auto* edit = new QGridLayout;
    edit->addWidget(new QLabel(folyamat ? QStringLiteral("Blokk:") : QStringLiteral("Blokk tipusa:"), this), 0, 0);
    edit->addWidget(dmwindows::pickerRow(this, BlokkEdit, "BlokkEdit", BlokkButton, "BlokkButton"), 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Felelős:"), this), 0, 2);
    edit->addWidget(dmwindows::pickerRow(this, FelelosEdit, "FelelosEdit", FelelosButton, "FelelosButton"), 0, 3);
    edit->addWidget(new QLabel(QStringLiteral("Hossz:"), this), 1, 0);
    HosszCombo = new QComboBox(this);
    HosszCombo->setObjectName(QStringLiteral("HosszCombo"));
    for (const auto& h : crm::FolyamatHossz()) HosszCombo->addItem(h.label);
    // Adding the first item to an empty combo selects it, so the selection is cleared to avoid
    // showing a duration no step has.
    HosszCombo->setCurrentIndex(-1);
    edit->addWidget(HosszCombo, 1, 1);
    if (folyamat) {
        edit->addWidget(new QLabel(QStringLiteral("Leírás:"), this), 2, 0);
        // Created for processes only; in a template's list the pointer stays null, so code using
        // it has to test it first.
        LeirasEdit = new QLineEdit(this);
        LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
        LeirasEdit->setMaxLength(400);
        edit->addWidget(LeirasEdit, 2, 1, 1, 3);
        connect(LeirasEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (m_loading) return;
            m_edit.leiras = t;
            setPending(true);
        });
    }
    left->addLayout(edit);
    root->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    // Stores the new button in the member passed by reference. The lambda captures the
    // constructor's locals by reference and may be used only within it.
    auto button = [&](QToolButton*& b, const char* name, const QString& text, auto slot) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTipDuration(-1);
        b->setToolTip(text);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        buttons->addWidget(b);
        connect(b, &QToolButton::clicked, this, guarded(slot));
    };
    button(UjButton, "UjButton", QStringLiteral("Újtétel felvitele"), [this] { Uj(); });
    button(TorlesButton, "TorlesButton", QStringLiteral("Tétel törlés"), [this] { Torles(); });
    button(RogzitesButton, "RogzitesButton", QStringLiteral("Rögzítés"), [this] { Rogzites(); });
    button(MegseButton, "MegseButton", QStringLiteral("Visszavonás"), [this] { Megse(); });
    button(FelButton, "FelButton", QStringLiteral("Fel"), [this] { Mozgat(true); });
    button(LeButton, "LeButton", QStringLiteral("Le"), [this] { Mozgat(false); });
    buttons->addStretch(1);
    root->addLayout(buttons);

    connect(BlokkButton, &QToolButton::clicked, this, guarded([this] { BlokkValasztas(); }));
    connect(FelelosButton, &QToolButton::clicked, this, guarded([this] { FelelosValasztas(); }));
    connect(HosszCombo, &QComboBox::activated, this, [this](int i) {
        if (m_loading) return;
        m_edit.hossz_index = i;
        setPending(true);
    });
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { platform::ui::runAction([&] { rowChanged(row, previous); }); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, guarded([this](int, int column) {
                if (column == kBlokk) BlokkValasztas();
                else if (column == kFelelos) FelelosValasztas();
            }));
    // Must come after the buttons are created, because setPending enables and disables two of
    // them.
    setPending(false);
}

QString FolyamatLepesLista::felelosNev(int kod) const
{
    return munkatarsNev(m_dm, kod);
}

// Returns 0 when no stored step is selected. That includes a new step being entered, since Uj
// takes the current cell off the grid.
int FolyamatLepesLista::currentKod() const
{
    const int row = Grid->currentRow();
    return row >= 0 && row < int(m_lepesek.size()) ? m_lepesek[size_t(row)].kod : 0;
}

// A pending step is dropped here, not saved, so callers should avoid calling this again for an
// unchanged code. The code is stored first because reload reads it; 0 or less gives an empty list.
void FolyamatLepesLista::setFejKod(int kod)
{
    m_fejKod = kod;
    setPending(false);
    reload(0);
}

// Selects the step with the given code, or the first row if it isn't found. With steps 7, 9 and
// 12, code 9 selects row 1 and code 0 selects row 0; an empty list gives -1. The pending state is
// not touched, so callers clear it beforehand.
void FolyamatLepesLista::reload(int selectKod)
{
    m_loading = true;
    m_lepesek = m_fejKod > 0 ? m_rules.lepesek(m_tabla, m_fejKod) : std::vector<crm::FolyamatLepes>{};
    Grid->setRowCount(int(m_lepesek.size()));
    int select = m_lepesek.empty() ? -1 : 0;
    for (int i = 0; i < int(m_lepesek.size()); ++i) {
        const crm::FolyamatLepes& l = m_lepesek[size_t(i)];
        Grid->setItem(i, kBlokk, new QTableWidgetItem(l.blokk_kod_text));
        Grid->setItem(i, kFelelos, new QTableWidgetItem(felelosNev(l.felelos_kod)));
        Grid->setItem(i, kHossz, new QTableWidgetItem(hosszSzoveg(l.hossz_index)));
        if (m_tabla == Folyamatok::Tabla::Folyamat) Grid->setItem(i, kLeiras, new QTableWidgetItem(l.leiras));
        if (l.kod == selectKod) select = i;
    }
    Grid->setCurrentCell(select, select < 0 ? -1 : 0);
    // rowChanged is silenced during the reload, so the working copy has to be set here.
    m_edit = select >= 0 ? m_lepesek[size_t(select)] : crm::FolyamatLepes{};
    // The flag doesn't nest: showEdit sets and clears it again by itself.
    m_loading = false;
    showEdit();
}

void FolyamatLepesLista::showEdit()
{
    m_loading = true;
    BlokkEdit->setText(m_edit.blokk_kod != 0 ? m_rules.blokkNev(m_edit.blokk_kod) : QString());
    FelelosEdit->setText(felelosNev(m_edit.felelos_kod));
    HosszCombo->setCurrentIndex(m_edit.hossz_index);
    if (LeirasEdit) LeirasEdit->setText(m_edit.leiras);
    m_loading = false;
}

// The signal goes out on each call, even if the state stays the same, so receivers must cope with
// repeats.
void FolyamatLepesLista::setPending(bool on)
{
    m_pending = on;
    RogzitesButton->setEnabled(on);
    MegseButton->setEnabled(on);
    emit pendingChanged(on);
}

void FolyamatLepesLista::rowChanged(int row, int previous)
{
    // The signal also comes when the cell changes within one row; that must neither save the step
    // nor reload the fields.
    if (m_loading || row == previous) return;
    // Moving to another step saves the pending one; a refused save keeps
    // the user on it.
    if (m_pending && !Rogzites()) {
        // Without the flag, putting the selection back would call rowChanged again and retry the
        // refused save. For a new step previous is -1, so no row is selected.
        m_loading = true;
        Grid->setCurrentCell(previous, 0);
        m_loading = false;
        return;
    }
    m_edit = row >= 0 && row < int(m_lepesek.size()) ? m_lepesek[size_t(row)] : crm::FolyamatLepes{};
    showEdit();
}

void FolyamatLepesLista::jogokSzerint()
{
    UjButton->setEnabled(m_rules.jog('i'));
    TorlesButton->setEnabled(m_rules.jog('d'));
}

void FolyamatLepesLista::Uj()
{
    if (m_pending && !Rogzites()) return;
    if (m_fejKod <= 0)
        throw platform::UserError(m_tabla == Folyamatok::Tabla::Sablon ? QStringLiteral("Előbb rögzítse a folyamat definíciót!")
                                                                        : QStringLiteral("Előbb rögzítse a folyamatot!"));
    const crm::AlapBlokk alap = m_rules.alapBlokk();
    crm::FolyamatLepes l;
    l.fej_kod = m_fejKod;
    l.blokk_kod = alap.kod;
    l.felelos_kod = alap.felelos_kod;
    if (m_tabla == Folyamatok::Tabla::Sablon) l.hossz = alap.hossz;
    m_edit = l;
    // Takes the selection off the grid so that currentKod gives 0 for the new step. The flag keeps
    // rowChanged from overwriting m_edit meanwhile.
    m_loading = true;
    Grid->clearSelection();
    Grid->setCurrentCell(-1, -1);
    m_loading = false;
    showEdit();
    setPending(true);
    // The step is already pending with the default block at this point, so cancelling the picker
    // keeps it instead of discarding it.
    if (ujnalBlokkValasztas && blokkValaszto) {
        pick::PickRequest req;
        req.KeresettKod = alap.kod;
        const pick::PickResult r = blokkValaszto(req);
        if (r.picked()) {
            m_edit.blokk_kod = r.KivalasztottKod.toInt();
            showEdit();
        }
    }
    BlokkEdit->setFocus();
}

void FolyamatLepesLista::Torles()
{
    // A new step has code 0 and isn't stored yet, so deleting it just means discarding the entry.
    if (m_pending && m_edit.kod == 0) {
        Megse();
        return;
    }
    const int kod = currentKod();
    if (kod == 0) return;
    if (torlesKerdes && !platform::ui::confirm(QStringLiteral("Törölhető a kijelölt tétel?"))) return;
    m_rules.torolLepes(m_tabla, kod);
    setPending(false);
    // m_lepesek still holds the list from before the deletion, which gives the neighbour to
    // select. With steps 7, 9 and 12, deleting 9 selects 12, deleting 12 selects 9, and deleting a
    // lone step passes 0.
    const int row = Grid->currentRow();
    const int next = row + 1 < int(m_lepesek.size()) ? m_lepesek[size_t(row + 1)].kod
                   : row > 0                         ? m_lepesek[size_t(row - 1)].kod
                                                     : 0;
    reload(next);
}

// Returns true when nothing is pending as well. A UserError is reported here and becomes false,
// leaving m_edit and the pending state as they were so the user can correct the entry; other
// exceptions go on to the caller.
bool FolyamatLepesLista::Rogzites()
{
    if (!m_pending) return true;
    try {
        const int kod = m_rules.mentLepes(m_tabla, m_edit);
        setPending(false);
        reload(kod);
        return true;
    } catch (const platform::UserError&) {
        platform::ui::reportException(std::current_exception());
        if (LeirasEdit && m_edit.leiras.trimmed().isEmpty()) LeirasEdit->setFocus();
        return false;
    }
}

// Restores the stored values by reading the list again. After cancelling a new step the code is 0,
// so the first row gets selected.
void FolyamatLepesLista::Megse()
{
    if (!m_pending) return;
    setPending(false);
    reload(m_edit.kod);
}

// The pending step is saved first, since the reload at the end would overwrite it. That save also
// selects the step, so a newly entered one can be moved straight away.
void FolyamatLepesLista::Mozgat(bool fel)
{
    if (m_pending && !Rogzites()) return;
    const int kod = currentKod();
    if (kod == 0) return;
    m_rules.mozgatLepes(m_tabla, kod, fel);
    reload(kod);
}

void FolyamatLepesLista::BlokkValasztas()
{
    // Needs either a stored step or a new one being entered; with neither, m_edit belongs to no
    // step. The choice goes into m_edit and is written by the next save.
    if (!blokkValaszto || (currentKod() == 0 && !m_pending)) return;
    pick::PickRequest req;
    req.KeresettKod = m_edit.blokk_kod;
    const pick::PickResult r = blokkValaszto(req);
    if (!r.picked()) return;
    m_edit.blokk_kod = r.KivalasztottKod.toInt();
    setPending(true);
    showEdit();
    BlokkEdit->setFocus();
}

void FolyamatLepesLista::FelelosValasztas()
{
    if (currentKod() == 0 && !m_pending) return;
    // The picker call starts from the step's current person and puts the choice straight into
    // m_edit, so only the pending state and the display are left to update.
    if (!pick::kodValaszt<pick::MunkatarsPicker>(m_edit.felelos_kod)) return;
    setPending(true);
    showEdit();
    FelelosEdit->setFocus();
}
