/*
 * Shows the stored ABEV forms as a list, with the selected form's "name=value" lines in an
 * editable table below it. Moving in the list or reopening it leads through loadIfMoved to
 * loadValues, which fills the table; RogzitesExecute turns the table back into lines and posts
 * them through the list's editor. The members m_loadedKod, m_loading and m_edited tie this
 * together: whose values are shown, whether code is changing them, and whether the user has
 * unsaved input.
 */
#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/lang_service.h"
#include "platform/core/user_error.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "tax/abev_fields.h"

namespace tax {

using platform::ui::guarded;

master::MasterProfile Tabev_nyomtatvanyok_mezoiForm::Profile()
{
    auto p = master::tableProfile(QStringLiteral("abev_nyomtatvanyok_mezoiForm"),
                                  QStringLiteral("ABEV (ANyK) nyomtatványok mezőértékei"), QStringLiteral("_abevZQuery"),
                                  QStringLiteral("_abev"), {}, QStringLiteral("ABEV NYOMTATVÁNY"));
    p.sql = AbevListSql();
    p.orderLine = 4;
    p.logFields = {QStringLiteral("nev")};
    // A form is named after its field-list file; a row without a name would
    // belong to no file.
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A nyomtatvány neve nem maradhat üresen!")}};
    p.reportTitle = p.caption;
    p.helpPage = 146;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Nyomtatvány név:")}};
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Nyomtatvány neve")}});
    return p;
}

// AbevDeleteRefusal takes no row, so its answer doesn't depend on which form is selected. An empty
// text lets the deletion go on.
master::MasterHooks Tabev_nyomtatvanyok_mezoiForm::Hooks()
{
    master::MasterHooks h;
    // Refused before the question, and again where the row is deleted.
    h.undeletableRow = [](master::MasterEditor&) { return AbevDeleteRefusal(); };
    h.beforeDelete = [](master::MasterEditor&, platform::db::Connection&) {
        const QString why = AbevDeleteRefusal();
        if (!why.isEmpty()) throw platform::UserError(why);
    };
    return h;
}

Tabev_nyomtatvanyok_mezoiForm::Tabev_nyomtatvanyok_mezoiForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(), parent, conn)
    , m_dm(dm)
{
    Edit_Nev = filterEdit(QStringLiteral("nev"));
    Edit_Nev->setObjectName(QStringLiteral("Edit_Nev"));

    ValueListEditor1 = new QTableWidget(0, 2, Panel_Also);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Mező neve"), QStringLiteral("Mező értéke")});
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setMinimumHeight(200);
    // The cast is unchecked: the base window must give Panel_Also a QVBoxLayout. Position 0 puts
    // the table above whatever the panel already holds, and stretch 1 gives it the spare height.
    static_cast<QVBoxLayout*>(Panel_Also->layout())->insertWidget(0, ValueListEditor1, 1);
    // The signal also reports changes made by code, so without the m_loading test filling the
    // table would mark it as edited.
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading) setEdited(true);
    });

    // Saving writes the value table, not an edit panel of fields.
    disconnect(Rogzites, &QAction::triggered, this, nullptr);
    connect(Rogzites, &QAction::triggered, this, guarded([this] { RogzitesExecute(); }));
    // A new form comes only from a field-list file: no nameless rows. The
    // list has nothing to print or export.
    for (QAction* a : {Ujtetel, Nyomtatas, Export}) a->setVisible(false);
    addWindowAction(Mezok_frissitese, "Mezok_frissitese", QStringLiteral("Mezők frissítése"));
    connect(Mezok_frissitese, &QAction::triggered, this, guarded([this] { Mezok_frissiteseExecute(); }));

    platform::db::Dataset& q = editor().query();
    connect(&q, &platform::db::Dataset::currentChanged, this, [this] { loadIfMoved(); });
    connect(&editor(), &master::MasterEditor::listOpened, this, [this] { loadIfMoved(); });
    // The base window sets Kilépés by the list's edit state; unsaved values
    // keep it off as well.
    connect(&editor(), &master::MasterEditor::editingChanged, this, [this] { setEdited(m_edited); });
    resize(800, 600);
    setEdited(false);
}

// The one place that changes m_edited, so that saving is possible only with unsaved input and
// leaving only without it. Calling it with the current value just refreshes the buttons.
void Tabev_nyomtatvanyok_mezoiForm::setEdited(bool edited)
{
    m_edited = edited;
    Rogzites->setEnabled(edited);
    RogzitesButton->setEnabled(edited);
    Kilepes->setEnabled(!edited && !editor().isEditing());
}

// Gives 0 when there is no stored row to work on: the query is closed or empty, or a row is being
// inserted.
int Tabev_nyomtatvanyok_mezoiForm::CurrentKod() const
{
    const platform::db::Dataset& q = editor().query();
    if (!q.isActive() || q.isEmpty() || editor().isInserting()) return 0;
    return q.fieldByName(QStringLiteral("kod")).asInteger();
}

bool Tabev_nyomtatvanyok_mezoiForm::SelectForm(const QString& name)
{
    return editor().query().locate(QStringLiteral("nev"), name);
}

// More than one signal may arrive for the same move; comparing the kod with the loaded one keeps a
// repeat from reloading the table and discarding input. The m_loading test does the same for
// signals raised during a save.
void Tabev_nyomtatvanyok_mezoiForm::loadIfMoved()
{
    if (m_loading || CurrentKod() == m_loadedKod) return;
    platform::ui::runAction([this] { loadValues(); });
}

void Tabev_nyomtatvanyok_mezoiForm::loadValues()
{
    // Another form discards what was typed and not saved.
    m_loading = true;
    // The destructor clears m_loading on each way out, exceptions included. A flag left set would
    // block later loads and hide the user's edits.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    m_loadedKod = CurrentKod();
    const QStringList lines = m_loadedKod ? AbevValues(m_dm, m_loadedKod) : QStringList();
    ValueListEditor1->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        // Only the first "=" separates: "A=b=c" gives the name "A" and the value "b=c". A line
        // without one, such as "A", gets an empty value and would be saved as "A=". The name is
        // made read-only because only values may be edited.
        auto* name = new QTableWidgetItem(lines[i].section(u'=', 0, 0));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ValueListEditor1->setItem(i, 0, name);
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(lines[i].section(u'=', 1)));
    }
    setEdited(false);
}

// The reverse of the split in loadValues. Column 0 is read without a null test, which relies on
// loadValues having put a name into every row.
QStringList Tabev_nyomtatvanyok_mezoiForm::Values() const
{
    QStringList out;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
        const QTableWidgetItem* value = ValueListEditor1->item(i, 1);
        out << ValueListEditor1->item(i, 0)->text() + u'=' + (value ? value->text() : QString());
    }
    return out;
}

void Tabev_nyomtatvanyok_mezoiForm::RogzitesExecute()
{
    // The table must belong to the current row; otherwise one form's values would be written into
    // another.
    if (!m_edited || CurrentKod() == 0 || CurrentKod() != m_loadedKod) return;
    master::MasterEditor& ed = editor();
    const QStringList lines = Values();
    // Through the list's own write: the row goes into edit, takes the lines
    // and is posted in one transaction, with its audit row.
    m_loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    // The row has to be in edit before its field can be set, and Rogzites then posts it.
    ed.Modositas();
    // Each line, the last included, ends in CRLF: "a=1" and "b=2" become "a=1\r\nb=2\r\n". The
    // empty case is separate, as it would otherwise store a lone CRLF.
    ed.query().fieldByName(QStringLiteral("mezok"))
        .setValue(lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    try {
        ed.Rogzites();
    } catch (...) {
        // Takes the row out of edit and passes the error on. Since setEdited(false) is skipped,
        // the typed values stay marked as unsaved and can be saved again.
        ed.Visszavonas();
        throw;
    }
    setEdited(false);
    DBGridMAIN->setFocus();
}

void Tabev_nyomtatvanyok_mezoiForm::Mezok_frissiteseExecute()
{
    SyncAbevForms(m_dm);
    editor().Frissit();
    // The refreshed list may stand on the same form as before, and loadIfMoved would then see no
    // move. CurrentKod gives 0 or a row's kod, so -1 forces the reload that brings in the updated
    // fields.
    m_loadedKod = -1;
    loadIfMoved();
}

void Tabev_nyomtatvanyok_mezoiForm::FormShow()
{
    m_loadedKod = -1;
    // The forms and field names of the field lists first, so that the list
    // opens with them.
    platform::ui::runAction([this] { SyncAbevForms(m_dm); });
    master::MasterForm::FormShow();
    // Follows the base window's own show step so that this switch-off has the last word.
    for (QAction* a : {Ujtetel, Nyomtatas, Export}) a->setEnabled(false);
    loadIfMoved();
    setEdited(false);
}

void Tabev_nyomtatvanyok_mezoiForm::done(int result)
{
    if (m_edited) {
        QString text = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                      "Jóváhagyja a tranzakció megszakítását?");
        QString caption = QStringLiteral("Folyamatban lévő tranzakció");
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?"), text, text);
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?_cim"), caption, caption);
        // No is the default button, so a hasty Enter keeps the window and the input. Any answer
        // but Yes returns before the base class can close the window.
        if (platform::ui::askQuestion(text, caption,
                                      platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                          | platform::ui::DialogButton::No,
                                      platform::ui::DialogButton::No)
            != platform::ui::DialogButton::Yes)
            return;
        // Cleared before closing, so that a further call of done() doesn't ask again.
        setEdited(false);
    }
    master::MasterForm::done(result);
}

// Returning true swallows the key before the list sees it. The event type is tested before the
// cast, which is valid only for key events.
bool Tabev_nyomtatvanyok_mezoiForm::eventFilter(QObject* watched, QEvent* event)
{
    // Insert on the list starts no row: forms come from their files.
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert)
        return true;
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace tax
