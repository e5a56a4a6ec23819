/*
 * Edits the owner company's single data row on two tabs, one for company data and one for the NAV
 * online login. The kColumns table drives everything: the constructor builds one widget per entry,
 * load fills the widgets from the row, and MentesExecute gathers them into a new one. m_controls
 * links column names to widgets, while m_changed and the Mentes and Visszavonas actions follow the
 * user's edits through setChanged. Stored secrets are not shown, only whether they are set.
 */
#include "settings/window/tulajdonos_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "settings/window/action_button.h"
#include "settings/tulajdonos_adatok.h"

namespace {

// The kind decides which widget the constructor creates. kSecret is a line edit like kPlainLine,
// but masked and never filled with the stored value.
constexpr int kPlainLine = 0, kMemo = 1, kCheck = 2, kCombo = 3, kSecret = 4;

// The column is at once the key in the data row, the key in m_controls and the end of the widget's
// object name. The page indexes the forms array in the constructor, so it must be 0 or 1.
struct ColumnDef {
    const char* column;
    const char* caption;
    int kind;
    int page;
};

// The order here is the order of the rows on each tab. A new column needs an entry here, and it is
// saved only if szerkesztheto() or titkos() also lists it.
const ColumnDef kColumns[] = {
    {"nev1", "Cég neve (1. sor)", kPlainLine, 0},
    {"nev2", "Cég neve (2. sor)", kPlainLine, 0},
    {"iszam", "Cím:", kPlainLine, 0},
    {"telepules", "", kPlainLine, 0},
    {"utca", "Utca:", kPlainLine, 0},
    {"telefon", "Telefon:", kPlainLine, 0},
    {"fax", "Telefax:", kPlainLine, 0},
    {"adoszam", "Adószám:", kPlainLine, 0},
    {"adoszam_eu", "Közösségi adószám:", kPlainLine, 0},
    {"adoszam_csoportos", "Csoportos adószám:", kPlainLine, 0},
    {"egyeb_adat_a_szamlan", "Egyéb adat:", kMemo, 0},
    {"kisadozo", "Kisadózók tételes adója (KATA) és Kisvállalati adó (KIVA)", kCheck, 0},
    {"egyeni_vallalkozo", "Egyéni vállakozó", kCheck, 0},
    {"ev_nyilv_tart_szam", "EV szám:", kPlainLine, 0},
    {"ev_neve", "EV neve:", kPlainLine, 0},
    {"szvt_tv_szerinti_telj", "A számla Szvt. Tv. szerinti teljesítésének dátuma:", kCombo, 0},
    {"alanyi_adomentes", "Alanyi adómentes", kCheck, 0},
    {"nav_loginname", "Felhasználó:", kPlainLine, 1},
    {"nav_password", "Jelszó:", kSecret, 1},
    {"nav_xmlkey1", "XML aláírókulcs:", kSecret, 1},
    {"nav_xmlkey2", "XML cserekulcs:", kSecret, 1},
};

} // namespace

TTulajdonosForm::TTulajdonosForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TulajdonosForm"));
    setWindowTitle(QStringLiteral("Tulajdonos adatok"));
    SetEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // A further tab needs a larger forms and titles array and a higher loop limit together.
    QFormLayout* forms[2];
    const QString titles[2] = {QStringLiteral("Céges adatok"), QStringLiteral("NAV online adatok")};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(PageControl);
        forms[i] = new QFormLayout(page);
        PageControl->addTab(page, titles[i]);
    }
    const QStringList readOnly = settings::TulajdonosAdatok::csakOlvashato();
    for (const ColumnDef& c : kColumns) {
        const QString column = QLatin1String(c.column);
        QWidget* w = nullptr;
        switch (c.kind) {
        case kPlainLine:
        case kSecret: {
            auto* e = new QLineEdit(this);
            if (c.kind == kSecret) {
                e->setEchoMode(QLineEdit::Password);
                e->setPlaceholderText(QStringLiteral("(nincs megadva)"));
            }
            e->setReadOnly(readOnly.contains(column));
            // textEdited comes only from the user's typing, not from setText or clear, so filling
            // the field does not count as a change.
            connect(e, &QLineEdit::textEdited, this, [this] { setChanged(true); });
            w = e;
            break;
        }
        case kMemo: {
            auto* m = new QPlainTextEdit(this);
            m->setMaximumHeight(70);
            // Unlike textEdited, this signal also fires when load sets the text, as toggled does
            // for the check boxes; m_loading keeps those calls from marking a change.
            connect(m, &QPlainTextEdit::textChanged, this, [this] { setChanged(true); });
            w = m;
            break;
        }
        case kCheck: {
            auto* b = new QCheckBox(QString::fromUtf8(c.caption), this);
            connect(b, &QCheckBox::toggled, this, [this] { setChanged(true); });
            w = b;
            break;
        }
        case kCombo: {
            auto* cb = new QComboBox(this);
            cb->addItems({QStringLiteral("Teljesítés dátuma (kettős könyvvitel)"),
                          QStringLiteral("Számla kelte (pénzforgalmi szemléletben)")});
            connect(cb, &QComboBox::activated, this, [this] { setChanged(true); });
            w = cb;
            break;
        }
        }
        w->setObjectName(QStringLiteral("DBEdit_") + column);
        m_controls.insert(column, w);
        // The heading goes in just before this column's own row, so it stays above the check box
        // only while the entry order is kept.
        if (column == QLatin1String("kisadozo"))
            forms[0]->addRow(new QLabel(QStringLiteral(" További beállítások az OnlineSzámla vagy e-főkönyvi  feladás "
                                                       "paraméterezésére"),
                                        this));
        // A check box carries its caption itself, so its row label stays empty.
        forms[c.page]->addRow(c.kind == kCheck ? QString() : QString::fromUtf8(c.caption), w);
    }

    // setChanged uses Mentes and Visszavonas without a null check, so nothing may trigger it
    // before this call has set them up.
    auto* buttons = settings::ui::beallitasGombSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); }, {Mentes, Visszavonas, Kilepes},
        {QStringLiteral("Változások mentése"), 0, [this] { MentesExecute(); }, [this] { VisszavonasExecute(); },
         [this] { reject(); }});
    root->addWidget(PageControl);
    root->addLayout(buttons);
}

void TTulajdonosForm::setChanged(bool on)
{
    // Signals raised while load fills the widgets are dropped here, otherwise merely opening the
    // window would enable saving.
    if (m_loading) return;
    m_changed = on;
    Mentes->setEnabled(on);
    Visszavonas->setEnabled(on);
}

// Runs on show, after a save and on undo, so each of them ends with the widgets showing the stored
// row. A column missing from the row gives an invalid QVariant, which becomes an empty text, an
// unchecked box or the first combo item.
void TTulajdonosForm::load()
{
    m_loading = true;
    const QVariantMap row = settings::TulajdonosAdatok(mainConnectionOf(m_dm)).olvas();
    const QStringList secretsSet = settings::TulajdonosAdatok(mainConnectionOf(m_dm)).beallitottTitkok();
    for (const ColumnDef& c : kColumns) {
        const QString column = QLatin1String(c.column);
        QWidget* w = m_controls.value(column);
        const QVariant v = row.value(column);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (c.kind == kSecret) {
                // The field is emptied on purpose: the placeholder is visible only in an empty
                // field, and it tells whether a value is stored.
                e->clear();
                e->setPlaceholderText(secretsSet.contains(column) ? QStringLiteral("(megadva, változatlan)")
                                                                 : QStringLiteral("(nincs megadva)"));
            } else {
                e->setText(v.toString());
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->setPlainText(v.toString());
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            // Only 1 checks the box; null, 0 or 2 leave it unchecked. The combo below follows the
            // same rule, with 1 selecting the second item.
            b->setChecked(v.toInt() == 1);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setCurrentIndex(v.toInt() == 1 ? 1 : 0);
        }
    }
    // Must come before setChanged, which returns at once while m_loading is true and would leave
    // the buttons in their old state.
    m_loading = false;
    // An empty table: the row is made by the first save.
    setChanged(row.isEmpty());
}

void TTulajdonosForm::FormShow()
{
    platform::ui::runAction([this] { load(); });
}

// Collects the editable and secret columns, saves them under the logged-in user's ID and reloads.
// If ment throws, load is not reached, so the typed values and the enabled buttons remain for
// another attempt.
void TTulajdonosForm::MentesExecute()
{
    QVariantMap row;
    const QStringList editable = settings::TulajdonosAdatok::szerkesztheto() + settings::TulajdonosAdatok::titkos();
    for (const ColumnDef& c : kColumns) {
        const QString column = QLatin1String(c.column);
        // Columns that are only displayed are left out of the row handed to ment.
        if (!editable.contains(column)) continue;
        QWidget* w = m_controls.value(column);
        // A placeholder is not part of text(), so a secret the user did not touch goes to ment as
        // an empty text.
        if (auto* e = qobject_cast<QLineEdit*>(w)) row.insert(column, e->text());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) row.insert(column, m->toPlainText());
        else if (auto* b = qobject_cast<QCheckBox*>(w)) row.insert(column, b->isChecked() ? 1 : 0);
        else if (auto* cb = qobject_cast<QComboBox*>(w)) row.insert(column, cb->currentIndex() == 1 ? 1 : 0);
    }
    settings::TulajdonosAdatok(mainConnectionOf(m_dm)).ment(IniFunct::MainTable.UserId, row);
    // Reading back shows what was really stored, empties the secret fields, refreshes their
    // placeholders and disables the buttons again.
    load();
}

// Undo keeps no copy of the earlier values; it drops the edits by reading the row from the
// database again.
void TTulajdonosForm::VisszavonasExecute() { load(); }

void TTulajdonosForm::FormClose()
{
    // Every window reads the owner's row anew.
    if (TZQuery* q = ownerRowOf(m_dm); q && q->isActive()) platform::ui::runAction([q] { q->refresh(); });
    // Typed secrets must not outlive the window. The static_cast holds because the constructor
    // makes a QLineEdit for every kSecret entry.
    for (const ColumnDef& c : kColumns)
        if (c.kind == kSecret) static_cast<QLineEdit*>(m_controls.value(QLatin1String(c.column)))->clear();
}
