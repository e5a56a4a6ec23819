/*
 * Builds the staff window on top of the generic master window and keeps the state it shares with
 * the rules up to date. Bound edits write straight into the dataset, but the password goes from
 * PassEdit into m_allapot, because the list has no field for it. FormShow works out the rights and
 * fills the shared state before the base class shows the list, then adapts columns and buttons to
 * them. Changing the status filter takes effect only with the Frissit that follows it.
 */
#include "settings/admin/users/window/munkatars_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_settings.h"
#include "masters/uzletkoto_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "settings/settings_rights.h"

using platform::db::Dataset;
using settings::MunkatarsStatusz;

// The state is created here and handed on because the base class needs it first: the hooks capture
// it before m_allapot is initialised.
TMunkatarsForm::TMunkatarsForm(TDM& dm, QWidget* parent)
    : TMunkatarsForm(dm, std::make_shared<settings::MunkatarsAllapot>(), parent)
{
}

// The base class is initialised before the members, so the hooks have their own copy of the
// pointer by the time it is moved into m_allapot.
TMunkatarsForm::TMunkatarsForm(TDM& dm, std::shared_ptr<settings::MunkatarsAllapot> allapot, QWidget* parent)
    : masters::MasterWindow(dm, settings::munkatarsProfile(), settings::munkatarsHooks(dm, allapot), parent)
    , KivalasztoMod(editor().KivalasztoMod)
    , KezdoKod(editor().KeresettKod)
    , m_allapot(std::move(allapot))
{
    setObjectName(QStringLiteral("MunkatarsForm"));
    setWindowTitle(QStringLiteral("Munkatárs"));
    Dataset& q = editor().query();
    // Attached whenever the dataset reports a new structure, not once during construction.
    connect(&q, &Dataset::structureChanged, this,
            [&q, &dm] { TUzletkotoForm::attachAddressCompletion(q, dm, QStringLiteral("lakas_iszam"), QStringLiteral("lakas_telepules")); });

    addLineRow(QStringLiteral("Munkatárs név:"), FirstField, "FirstField", "nev");
    addLineRow(QStringLiteral("Felhasználói név:"), UserIdEdit, "UserIdEdit", "userid");

    PassEdit = new QLineEdit(this);
    PassEdit->setObjectName(QStringLiteral("PassEdit"));
    PassEdit->setEchoMode(QLineEdit::Password);
    PassEdit->setPlaceholderText(QStringLiteral("(változatlan)"));
    // textEdited fires only for typing, so the clear() calls elsewhere do not start an edit.
    // Typing in a row being viewed first asks for edit mode through Modositas; if that is not
    // granted, the text never reaches the shared state.
    connect(PassEdit, &QLineEdit::textEdited, this, platform::ui::guarded([this](const QString& text) {
        Dataset& ds = editor().query();
        if (!ds.isActive()) return;
        if (!editor().isEditing()) editor().Modositas();
        if (editor().isEditing()) m_allapot->ujJelszo = text;
    }));
    addEditRow(QStringLiteral("Jelszó:"), PassEdit, QStringLiteral("pass"));

    SuperuserCheck = addCheckRow(QStringLiteral("Adminisztrátor"), QStringLiteral("superuser"), QStringLiteral("SuperuserCheck"));
    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"),
                                    QStringLiteral("HasznalatbanCheck"));
    addLineRow(QStringLiteral("Telefon:"), TelefonEdit, "TelefonEdit", "telefon");

    addAddressRow(QStringLiteral("Bejelentett lakása:"), {IszamEdit, "IszamEdit", "lakas_iszam"},
                  {TelepulesEdit, "TelepulesEdit", "lakas_telepules"}, {CimEdit, "CimEdit", "lakas_cim"});
    addLineRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, "MegjegyzesEdit", "megjegyzes");
    addLineRow(QStringLiteral("Születés helye:"), SzuletesHelyeEdit, "SzuletesHelyeEdit", "szuletes_helye");
    SzuletesIdejeEdit = new QDateEdit(this);
    SzuletesIdejeEdit->setObjectName(QStringLiteral("SzuletesIdejeEdit"));
    platform::ui::bindDateEdit(SzuletesIdejeEdit, &q, QStringLiteral("szuletes_ideje"));
    addEditRow(QStringLiteral("Születés időpontja:"), SzuletesIdejeEdit, QStringLiteral("szuletes_ideje"));
    addLineRow(QStringLiteral("Adóazonosító:"), AdoazonositoEdit, "AdoazonositoEdit", "adoazonosito");
    addLineRow(QStringLiteral("Személyi ig. szám:"), SzemIgSzamEdit, "SzemIgSzamEdit", "szem_ig_szam");
    addLineRow(QStringLiteral("TAJ szám:"), TajEdit, "TajEdit", "taj");

    // The status filter beside the name filter.
    ComboBox_hasznalatban = new QComboBox(this);
    ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
    // The order must follow MunkatarsStatusz, since the index is cast to it: choosing "Inaktív"
    // gives 1, which is Inaktiv.
    ComboBox_hasznalatban->addItems({QStringLiteral("Használatban"), QStringLiteral("Inaktív"), QStringLiteral("Mind")});
    // activated fires only when the user chooses an item. setStatusz can therefore set the index
    // from code without causing another read.
    connect(ComboBox_hasznalatban, &QComboBox::activated, this, platform::ui::guarded([this](int i) {
        setStatusz(MunkatarsStatusz(i));
        editor().Lap = 1;
        editor().Frissit();
    }));
    if (Panel_Szures) {
        auto* row = new QWidget(Panel_Szures);
        auto* form = new QFormLayout(row);
        form->addRow(QStringLiteral("Státusz:"), ComboBox_hasznalatban);
        Panel_Szures->layout()->addWidget(row);
    }
    if (SzuresTorles) {
        // Removes the connections the button already has to this window, so that a click runs only
        // SzuresTorlese. It has to stand before the new connect, or it would remove that one as
        // well.
        SzuresTorles->disconnect(this);
        connect(SzuresTorles, &QToolButton::clicked, this, platform::ui::guarded([this] { SzuresTorlese(); }));
    }

    // A list read again keeps the columns the role allows.
    if (DBGridMAIN && DBGridMAIN->model())
        connect(DBGridMAIN->model(), &QAbstractItemModel::modelReset, this, [this] { showListColumns(); });
    // The login may be fixed in one row and still missing in the next, so the edit's lock is
    // worked out again on every move.
    connect(&q, &Dataset::currentChanged, this, [this] { updateUserIdEdit(); });
    // Leaving edit mode, by saving or cancelling, drops the typed password so that it cannot end
    // up on the next row. The hash is left alone here, as afterWrite reads that and not the text.
    connect(&q, &Dataset::stateChanged, this, [this] {
        updateUserIdEdit();
        if (!editor().isEditing()) {
            PassEdit->clear();
            m_allapot->ujJelszo.clear();
        }
    });
}

QString TMunkatarsForm::KivalasztottKod() const { return editor().KivalasztottKod; }
// Gives 0 when nothing is selected or the code is not a number.
int TMunkatarsForm::KivalasztottKodSzam() const { return editor().KivalasztottKod.toInt(); }

// Only records and displays the status; the caller has to read the list again. It also works when
// the combo already shows this value.
void TMunkatarsForm::setStatusz(MunkatarsStatusz statusz)
{
    m_allapot->statusz = statusz;
    ComboBox_hasznalatban->setCurrentIndex(int(statusz));
}

// Returns to Hasznalatban, not to Mind. The name is cleared both in the edit and in the editor,
// and the list is read once, after both filters are set.
void TMunkatarsForm::SzuresTorlese()
{
    if (QLineEdit* e = filterEdit(QStringLiteral("nev"))) e->clear();
    editor().setFilterValue(QStringLiteral("nev"), QString());
    setStatusz(MunkatarsStatusz::Hasznalatban);
    editor().Lap = 1;
    editor().Frissit();
}

void TMunkatarsForm::updateUserIdEdit()
{
    // A login name once given stays; a row without one may get it.
    Dataset& q = editor().query();
    const platform::db::Field* f = q.isActive() ? q.findField(QStringLiteral("userid")) : nullptr;
    // Uses the stored value and not the current one, otherwise the edit would lock after the first
    // letter of a new login. With no open dataset or no such field it stays editable.
    const bool empty = !f || editor().isInserting() || f->oldValue().toString().isEmpty();
    UserIdEdit->setReadOnly(!empty);
}

void TMunkatarsForm::FormShow()
{
    if (QLineEdit* e = filterEdit(QStringLiteral("nev"))) e->clear();
    editor().setFilterValue(QStringLiteral("nev"), QString());
    PassEdit->clear();
    m_allapot->ujJelszo.clear();
    setStatusz(editor().KivalasztoMod ? MunkatarsStatusz::Hasznalatban : MunkatarsStatusz::Mind);
    // Both start as false, so a lookup that fails before setting them leaves the window with the
    // fewest rights.
    bool admin = false;
    bool jog = false;
    platform::ui::runAction([&] {
        admin = settings::isSuperuser(editor().connection(), IniFunct::MainTable.UserId);
        jog = settings::munkatarsSzemelyesJog(formDataModule());
    });
    SuperuserCheck->setEnabled(admin);
    // Checked each time the window opens, in any role: a pick slot shows the
    // code, the name and the login only; the personal columns, the print and
    // the export are a superuser's or the staff menu right's.
    m_allapot->listaJog = jog;
    // With the right but in pick mode, listaJog is true and this is false: printing stays allowed
    // while the personal columns are read as empty.
    m_allapot->szemelyesOszlopok = jog && !editor().KivalasztoMod;
    // TelepulesEdit and CimEdit are not listed because they share the address row of IszamEdit,
    // and showEditRow switches the whole row.
    for (QWidget* w : {static_cast<QWidget*>(IszamEdit), static_cast<QWidget*>(SzuletesHelyeEdit),
                       static_cast<QWidget*>(SzuletesIdejeEdit), static_cast<QWidget*>(AdoazonositoEdit),
                       static_cast<QWidget*>(SzemIgSzamEdit), static_cast<QWidget*>(TajEdit)})
        showEditRow(w, m_allapot->szemelyesOszlopok);
    // Comes after the shared state is filled, so that a list opened by the base class already gets
    // the right columns and status.
    masters::MasterWindow::FormShow();
    showListColumns();
    // Set after the base class has run, so its own handling of the buttons cannot override the
    // right. Either button may be absent.
    if (Nyomtatas) Nyomtatas->setEnabled(jog);
    if (Export) Export->setEnabled(jog);
    updateUserIdEdit();
}

void TMunkatarsForm::showEditRow(QWidget* control, bool on)
{
    // The row of the edit panel's form layout that holds the control (an
    // address row holds it inside its own box).
    for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget()) {
        auto* form = qobject_cast<QFormLayout*>(w->parentWidget()->layout());
        if (form && form->indexOf(w) >= 0) {
            form->setRowVisible(w, on);
            return;
        }
    }
    // Reached when no form layout holds the control; then only the control itself is switched.
    control->setVisible(on);
}

// Runs after each model reset and each showing, and sets every field column explicitly, so columns
// hidden in pick mode come back when the window is opened normally.
void TMunkatarsForm::showListColumns()
{
    auto* model = qobject_cast<platform::ui::DatasetModel*>(DBGridMAIN ? DBGridMAIN->model() : nullptr);
    if (!model) return;
    const bool pick = editor().KivalasztoMod;
    const QStringList szemelyes = settings::munkatarsSzemelyesOszlopok();
    for (int c = 0; c < model->columnCount(); ++c) {
        const platform::db::Field* f = model->fieldAt(c);
        // A column without a dataset field behind it is left as it is.
        if (!f) continue;
        const QString name = f->name().toLower();
        // In pick mode only three names stay. Otherwise a column is hidden only if it is personal
        // and the right is missing: without it "taj" goes and "telefon" stays.
        const bool keep = pick ? (name == QLatin1String("kod") || name == QLatin1String("nev")
                                  || name == QLatin1String("userid"))
                               : (m_allapot->szemelyesOszlopok || !szemelyes.contains(name));
        DBGridMAIN->setColumnHidden(c, !keep);
    }
}

// Wipes the typed password before the base class closes the window, so it does not stay in memory
// or reappear at the next showing.
void TMunkatarsForm::FormClose()
{
    PassEdit->clear();
    m_allapot->ujJelszo.clear();
    masters::MasterWindow::FormClose();
}
