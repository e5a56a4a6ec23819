/*
 * Splits a document line's quantity among individually identified units, held as in-memory rows of
 * identifier and quantity, and shows them in a dialog. EgyedFelosztas owns the rows and the rules;
 * the window passes buttons, keys and mode changes on to it. Setting an identifier or a quantity
 * runs a validator that consults stock and may refuse the value by throwing SilentAbort or lower
 * the quantity. Enter posts a row and starts the next until nothing is left, which closes the
 * window.
 */
#include "documents/entry/tetel_egyedi_bevet_dlg_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/document_kinds.h"
#include "data/egyed_valaszto.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::FieldType;
using platform::db::SilentAbort;

namespace {

const QString kAzonosito = QStringLiteral("egyedi_azonosito");
const QString kMennyiseg = QStringLiteral("Mennyiseg");

// The number as the user reads it: decimal comma, no trailing zeros.
QString szam(const Decimal& d) { return d.toString().replace(u'.', u','); }

// While this is true the row's newest quantity is not yet counted by felosztatlan, so Enter and
// Rogzites post first.
bool szerkesztett(const platform::db::Dataset& t)
{
    return t.state() == DatasetState::Edit || t.state() == DatasetState::Insert;
}

// A grid column whose cells are not edited.
class CsakOlvashato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Without an editor the user cannot type into the cell, but code can still set the field, as
    // EgyediNyilvantarto does.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

} // namespace

// ---- the rules ------------------------------------------------------------------------

EgyedFelosztas::EgyedFelosztas(TDM& dm)
    : m_dm(dm)
{
    Tabla.setName(QStringLiteral("EgyediMemoryTable"));
    // Keys are those of the window's rows; a row made here has 0.
    Tabla.addField(QStringLiteral("kod"), FieldType::Integer);
    Tabla.addField(QStringLiteral("rm_kod"), FieldType::Integer);
    Tabla.addField(kAzonosito, FieldType::String, QStringLiteral("Egyedi azonosító"), 40);
    Tabla.addField(kMennyiseg, FieldType::Decimal, QStringLiteral("Mennyiség"));
    // A nonzero value is the row's limit and spares elerheto the stock lookup; Ujsor does not fill
    // it.
    Tabla.addField(QStringLiteral("szabad"), FieldType::Decimal);
    Tabla.addField(QStringLiteral("szallitos_tetel_kod"), FieldType::Integer);
    Tabla.createFields();
    Tabla.fieldByName(kAzonosito).setOnValidate([this](platform::db::Field&, QVariant& v) { azonositoValidate(v); });
    Tabla.fieldByName(kMennyiseg).setOnValidate([this](platform::db::Field&, QVariant& v) { mennyisegValidate(v); });
    Tabla.events().beforeInsert = [this](platform::db::Dataset&) {
        // Nothing left to split: no new row while the dialog is on screen.
        if (interactive && felosztatlan().isZero()) throw SilentAbort();
    };
    // Remembers posted identifiers only, so one from a cancelled row is not offered again by
    // Ujsor.
    Tabla.events().afterPost = [this](platform::db::Dataset&) {
        utolsoAzonosito = Tabla.fieldByName(kAzonosito).asString();
    };
    Tabla.open();
}

// Zero means fully split. On a line of 10 with posted rows of 4 and 3 the result is 3; a further
// row of 5 makes it -2.
Decimal EgyedFelosztas::felosztatlan() const
{
    // The posted rows only: a row being inserted is not among them yet, a
    // row being edited counts with its posted quantity.
    auto& t = const_cast<platform::db::MemTable&>(Tabla);
    const platform::db::Field& f = t.fieldByName(kMennyiseg);
    Decimal osszeg;
    for (int i = 0; i < t.recordCount(); ++i) {
        // recNo counts from 1, i from 0. If a row posted with 4 is being changed to 6 on a line of
        // 10, the old 4 is counted and 6 remain.
        const QVariant v = t.state() == DatasetState::Edit && i == t.recNo() - 1 ? f.oldValue() : t.valueAt(i, f.index());
        if (v.isValid() && !v.isNull()) osszeg += v.value<Decimal>();
    }
    return mennyiseg - osszeg;
}

// The setting is read once: a negative m_megjegyzes means not read yet, and a setup table without
// rows counts as 0. Rows already in the table are kept; only an empty one gets a first row.
void EgyedFelosztas::FormShow()
{
    if (m_megjegyzes < 0) {
        const auto r = m_dm.ZConnection.exec(
            QStringLiteral("SELECT COALESCE(egyedazonosito_megjegyzes, 0) FROM _setup_main ORDER BY kod LIMIT 1"));
        m_megjegyzes = r.rowCount() == 0 ? 0 : int(r.asInteger(0, 0));
    }
    if (Tabla.isEmpty()) Ujsor();
}

// Starts a row and leaves it unposted; false means the insert was refused. The order of
// assignments matters because the validators run on them: the quantity is 1 while the identifier
// is checked, and the real quantity comes last so that mennyisegValidate can cap it for that
// identifier. In Mod::Teljes with 10 left, a source warehouse and a remembered unit with 4
// available, the quantity goes from 1 to 10 and ends at 4.
bool EgyedFelosztas::Ujsor()
{
    if (m_megjegyzes < 0) FormShow();
    Tabla.checkBrowseMode();
    Tabla.first();
    const Decimal maradt = felosztatlan();
    try {
        Tabla.insert();
    } catch (const SilentAbort&) {
        return false;
    }
    Tabla.fieldByName(QStringLiteral("rm_kod")).setValue(rmKod);
    Tabla.fieldByName(QStringLiteral("kod")).setValue(0);
    Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(Decimal(1)));
    if (m_megjegyzes == 1 && !utolsoAzonosito.isEmpty()) {
        try {
            Tabla.fieldByName(kAzonosito).setValue(utolsoAzonosito);
        } catch (const SilentAbort&) {
            // The remembered unit is not available here: the row starts empty.
        }
    }
    Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(m_mod == Mod::Teljes ? maradt : Decimal(1)));
    return true;
}

// Starts the split over: an open edit is discarded, then all rows are dropped. The remembered
// identifier survives.
void EgyedFelosztas::setMod(Mod mod)
{
    m_mod = mod;
    Tabla.cancel();
    Tabla.emptyTable();
    Ujsor();
}

// A row still being inserted is not stored yet, so it is cancelled and not deleted.
void EgyedFelosztas::TetelTorles()
{
    if (Tabla.state() == DatasetState::Insert) Tabla.cancel();
    else if (!Tabla.isEmpty()) Tabla.deleteRecord();
}

// Acts only on an open row and from an even column: the identifier is 0, the quantity 1. True
// means the split is complete. On a line of 10, posting 4 leaves 6 and starts another row; posting
// 6 then leaves 0. A remainder below zero brings neither a new row nor a close.
bool EgyedFelosztas::Enter(int oszlop)
{
    if (!szerkesztett(Tabla) || oszlop % 2 != 0) return false;
    Tabla.post();
    // Passing true makes a quantity cut down to stock get posted again before the remainder is
    // computed.
    azonositoEllenorzes(Tabla.fieldByName(kAzonosito).asString(), true);
    const Decimal maradt = felosztatlan();
    if (maradt > Decimal(0)) Ujsor();
    return maradt.isZero();
}

void EgyedFelosztas::EgyediNyilvantarto()
{
    if (forrasRaktar == 0) return;
    // When szallitosTetelKod applies, it replaces the warehouse in the selection, and the
    // warehouse argument becomes 0.
    const int sor = szallitosTetelKod != 0 && forrasBizonylatFajta != kinds::Fajta::VevoiRendeles ? szallitosTetelKod : 0;
    TTetelEgyediInfo info;
    if (!egyedvalaszto::Valaszt(m_dm, tetelKod, sor != 0 ? 0 : forrasRaktar, sor, info)) return;
    // The picked identifier needs a row to go into; if Ujsor refuses one, the pick is dropped.
    if (Tabla.isEmpty() && Tabla.state() != DatasetState::Insert && !Ujsor()) return;
    Tabla.edit();
    Tabla.fieldByName(kAzonosito).setValue(info.egyedi_azonosito);
}

void EgyedFelosztas::Rogzites()
{
    if (szerkesztett(Tabla)) Tabla.post();
}

// An incomplete split is reported but not refused. Rogzites comes first so that the open row is
// counted.
void EgyedFelosztas::OkBezaras()
{
    Rogzites();
    if (!felosztatlan().isZero())
        platform::ui::showMessage(QStringLiteral("Az egyed felosztása csak részlegesen/hiányosan történt meg, a "
                                                 "bizonylat lezárása előtt el kell végezni a felosztást!"),
                                  QStringLiteral("Részleges egyedfelosztás."));
}

// Returns a quantity or a negative code: the callers take -1 as not in stock in that warehouse and
// -2 as an unknown identifier.
Decimal EgyedFelosztas::elerheto(const QString& azonosito, int raktar) const
{
    const Decimal szabad = Tabla.fieldByName(QStringLiteral("szabad")).asDecimal();
    if (!szabad.isZero()) return szabad;
    TTetelEgyediKeszlet k;
    m_dm.GetTetelEgyediKeszlet(azonosito, tetelKod, raktar, k);
    return k.mennyiseg;
}

void EgyedFelosztas::azonositoValidate(QVariant& value)
{
    const QString azonosito = value.toString();
    if (forrasRaktar != 0) {
        TTetelEgyediKeszlet k;
        m_dm.GetTetelEgyediKeszlet(azonosito, tetelKod, forrasRaktar, k);
        if (k.mennyiseg == Decimal(-2)) {
            platform::ui::showMessage(QStringLiteral("Ismeretlen egyedazonosító!"));
            throw SilentAbort();
        }
    }
    azonositoEllenorzes(azonosito, false);
}

// The unit must be in stock where the line takes it out of, and the row
// may not take more than that.
void EgyedFelosztas::azonositoEllenorzes(const QString& azonosito, bool postol)
{
    // A line of 5 is checked against forrasRaktar, one of -5 against celRaktar; 0 prefers the
    // source. If no warehouse fits, nothing is checked.
    int raktar = 0;
    if (forrasRaktar != 0 && mennyiseg >= Decimal(0)) raktar = forrasRaktar;
    else if (celRaktar != 0 && mennyiseg <= Decimal(0)) raktar = celRaktar;
    if (raktar == 0) return;
    const Decimal e = elerheto(azonosito, raktar);
    if (e == Decimal(-1)) {
        platform::ui::showMessage(QStringLiteral("Ebben a raktárban nincs készleten ilyen egyedazonosítójú tétel!"));
        throw SilentAbort();
    }
    if (e == Decimal(-2)) throw SilentAbort();
    if (Tabla.fieldByName(kMennyiseg).asDecimal() > e) {
        platform::ui::showMessage(QStringLiteral("Egyed maximális készlete: ") + szam(e));
        // After Enter the row is already posted and must be reopened to change it; during
        // validation it is still open and stays so.
        if (!szerkesztett(Tabla)) Tabla.edit();
        Tabla.fieldByName(kMennyiseg).setValue(QVariant::fromValue(e));
        if (postol) Tabla.post();
    }
}

// With 4 available, 10 becomes 4 and 3 stays. Testing e >= 0 keeps the codes -1 and -2 from being
// stored as quantities. The callback runs whether or not the value was lowered.
void EgyedFelosztas::mennyisegValidate(QVariant& value)
{
    if (forrasRaktar != 0 && value.isValid() && !value.isNull()) {
        const Decimal e = elerheto(Tabla.fieldByName(kAzonosito).asString(), forrasRaktar);
        if (e >= Decimal(0) && e < value.value<Decimal>()) {
            platform::ui::showMessage(QStringLiteral("Egyed maximális készlete: ") + szam(e));
            value = QVariant::fromValue(e);
        }
    }
    if (mennyisegEllenorizve) mennyisegEllenorizve();
}

// ---- the window ---------------------------------------------------------------------------

TTetel_Egyedi_bevet_dlgForm::TTetel_Egyedi_bevet_dlgForm(EgyedFelosztas& felosztas, QWidget* parent)
    : QDialog(parent)
    , m_f(felosztas)
{
    setWindowTitle(QStringLiteral("Egyed karbantartó"));
    setObjectName(QStringLiteral("Tetel_Egyedi_bevet_dlgForm"));
    auto* layout = new QVBoxLayout(this);

    auto* felso = new QHBoxLayout;
    felso->addWidget(new QLabel(QStringLiteral("Összes mennyiség:"), this));
    Edit_OsszesMennyiseg = new QLineEdit(this);
    Edit_OsszesMennyiseg->setObjectName(QStringLiteral("Edit_OsszesMennyiseg"));
    Edit_OsszesMennyiseg->setReadOnly(true);
    felso->addWidget(Edit_OsszesMennyiseg);
    m_teljes = new QToolButton(this);
    m_teljes->setText(QStringLiteral("Teljes"));
    m_teljes->setCheckable(true);
    m_teljes->setAutoExclusive(true);
    m_egyenkenti = new QToolButton(this);
    m_egyenkenti->setText(QStringLiteral("Egyenkénti"));
    m_egyenkenti->setCheckable(true);
    m_egyenkenti->setAutoExclusive(true);
    (m_f.mod() == EgyedFelosztas::Mod::Teljes ? m_teljes : m_egyenkenti)->setChecked(true);
    felso->addWidget(m_teljes);
    felso->addWidget(m_egyenkenti);
    layout->addLayout(felso);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new platform::ui::DatasetModel(&m_f.Tabla, this);
    // The column order is a contract: Enter posts from column 0, and showEvent puts the read-only
    // delegate there.
    m_model->setColumns({{kAzonosito, QStringLiteral("Egyedi azonosító"), 220, true, 0, {}, {}},
                         {kMennyiseg, QStringLiteral("Mennyiség"), 90, true, 1, {}, {}}});
    m_grid->setModel(m_model);
    m_model->followCurrent(m_grid->selectionModel());
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);

    auto* gombok = new QHBoxLayout;
    // Shortcut and button both trigger the action, so one guarded handler serves them. It holds
    // its own copy of fn, as it outlives this constructor.
    auto gomb = [&](const QString& text, const QKeySequence& key, auto fn) {
        auto* a = new QAction(text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, platform::ui::guarded([fn] { fn(); }));
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombok->addWidget(b);
        return a;
    };
    gomb(QStringLiteral("Új sor"), {}, [this] { m_f.Ujsor(); m_grid->setFocus(); });
    gomb(QStringLiteral("Sor törlés"), {}, [this] { m_f.TetelTorles(); });
    gomb(QStringLiteral("Ablak rögzítés (F10)"), QKeySequence(Qt::Key_F10), [this] { accept(); });
    gomb(QStringLiteral("Egyed nyilvántartás (F5)"), QKeySequence(Qt::Key_F5), [this] { m_f.EgyediNyilvantarto(); });
    gomb(QStringLiteral("Kilépés"), {}, [this] { reject(); });
    gomb(QStringLiteral("Segítség"), QKeySequence(Qt::Key_F1), [] {});
    layout->addLayout(gombok);

    // Unlike toggled, clicked is not emitted by setChecked, so presetting the button above cannot
    // empty the table.
    connect(m_teljes, &QToolButton::clicked, this,
            platform::ui::guarded([this] { modValtas(EgyedFelosztas::Mod::Teljes); }));
    connect(m_egyenkenti, &QToolButton::clicked, this,
            platform::ui::guarded([this] { modValtas(EgyedFelosztas::Mod::Egyenkenti); }));
    m_f.mennyisegEllenorizve = [this] {
        // Steps from the quantity back to the identifier, the column where Enter posts. The cell
        // is read when the timer fires, since it may have changed; with this window as context,
        // the call is dropped once the window is gone.
        QTimer::singleShot(500, this, [this] {
            const QModelIndex i = m_grid->currentIndex();
            if (i.isValid() && i.column() > 0) m_grid->setCurrentIndex(i.siblingAtColumn(i.column() - 1));
        });
    };
}

void TTetel_Egyedi_bevet_dlgForm::modValtas(EgyedFelosztas::Mod mod)
{
    // Clicking the mode already chosen must not reach setMod, which would drop the rows.
    if (mod == m_f.mod()) return;
    m_f.setMod(mod);
    m_grid->setFocus();
}

void TTetel_Egyedi_bevet_dlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Read at show time, so a quantity set after construction still appears.
    Edit_OsszesMennyiseg->setText(szam(m_f.mennyiseg));
    platform::ui::runAction([this] { m_f.FormShow(); });
    // The identifier column is read-only for rows taken over from a delivery note.
    if (m_f.azonositoCsakOlvashato()) m_grid->setItemDelegateForColumn(0, new CsakOlvashato(m_grid));
    QTimer::singleShot(50, this, [this] {
        m_grid->viewport()->update();
        if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->setFocus();
    });
}

bool TTetel_Egyedi_bevet_dlgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // With no current cell column 0 is assumed, so Enter can still post an open row.
            const int oszlop = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
            bool bezar = false;
            platform::ui::runAction([&] { bezar = m_f.Enter(oszlop); });
            // The base accept is enough: Enter has just posted the row and found nothing left to
            // split.
            if (bezar) QDialog::accept();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTetel_Egyedi_bevet_dlgForm::accept()
{
    // The window closes only if runAction returns true; the base accept then sets the result.
    if (platform::ui::runAction([this] { m_f.OkBezaras(); })) QDialog::accept();
}

} // namespace documents::entry
