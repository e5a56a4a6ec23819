/*
 * Shows one owner's entries of one day beside a month calendar, and edits them through fields
 * bound to the editor's dataset. The day (m_nap) and the owner in the combo are the shared state:
 * the hooks handed to the base window read both when they are called, so a change of either takes
 * effect once editor().Frissit() is called. JelolesFrissites reads the marked days separately and
 * is therefore called next to every such refresh, and after saves, deletes and page turns.
 * FormShow settles owner and day before the base part runs.
 */
#include "crm/calendar/window/naptar_form.h"

#include <QtGui/QTextCharFormat>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "crm/calendar/naptar.h"
#include "data/windows/date_field.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;

namespace {

// Shared by the start, end and alarm times, so that all three are typed in the same form.
const QString kTimeMask = QStringLiteral("!90:00;1;_");

QLineEdit* timeEdit(QWidget* parent, const char* name, Dataset* q, const QString& field)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(60);
    platform::ui::bindLineEdit(e, q, field, kTimeMask);
    return e;
}

// `parts` must hold at least one widget, since its first element is dereferenced for the focus.
QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> parts)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* p : parts) {
        // Moves fields created on the window into the row; a label made without a parent gets its
        // owner here.
        p->setParent(w);
        l->addWidget(p);
    }
    l->addStretch(1);
    // Focus given to the row as a whole lands in its first field.
    w->setFocusProxy(*parts.begin());
    return w;
}

} // namespace

// For a login that does not change: the lambda keeps its own copy of the id and returns it at each
// call.
TNaptarForm::TNaptarForm(TDM& dm, QString userId, QWidget* parent, platform::db::Connection* conn)
    : TNaptarForm(dm, [userId] { return userId; }, parent, conn)
{
}

// The base is built before this class's members, so the two lambdas may run only after
// construction: chosenUser() needs the combo and m_nap is not yet set. `felhasznalo` is copied
// into the hooks first and only then moved into the member.
TNaptarForm::TNaptarForm(TDM& dm, std::function<QString()> felhasznalo, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, crm::naptarProfile(),
                            crm::naptarHooks(felhasznalo, [this] { return chosenUser(); }, [this] { return m_nap; }), parent,
                            conn)
    , m_felhasznalo(std::move(felhasznalo))
    , m_nap(QDate::currentDate())
{
    // Runs for a new record and files it under the chosen owner, who may differ from the logged
    // user. The end date is copied separately because an entry may run past midnight.
    editor().hooks().newRecord = [this](master::MasterEditor& e) {
        const crm::NaptarBejegyzes b = crm::Naptar(e.connection(), user()).uj(chosenUser(), m_nap, QTime::currentTime());
        Dataset& q = e.query();
        q.fieldByName(QStringLiteral("userid")).setValue(b.userid);
        q.fieldByName(QStringLiteral("datum")).setValue(b.datum);
        q.fieldByName(QStringLiteral("datum2")).setValue(b.datum2);
        q.fieldByName(QStringLiteral("ido1")).setValue(b.ido1);
        q.fieldByName(QStringLiteral("ido2")).setValue(b.ido2);
        // Zero is the "Nincs" or "Korlátlan ideig" value of the combos bound below, so a new entry
        // starts without alarm, repetition or limit.
        for (const char* f : {"hangjelzes_elotte", "ismetlodes", "hangjelzes_visszaigazolva", "hangjelzes_elerve",
                              "ismetlodes_korlat"})
            q.fieldByName(QLatin1String(f)).setValue(0);
    };
    // A saved or deleted entry can give a day its first entry or take its last, so the marks are
    // read again.
    editor().hooks().afterPostCommitted = [this](master::MasterEditor&) { JelolesFrissites(); };
    editor().hooks().afterDeleteCommitted = [this](master::MasterEditor&) { JelolesFrissites(); };
    editor().hooks().filterLabels = [this](const master::MasterEditor&) {
        return QStringList{QStringLiteral("Dátum: ") + m_nap.toString(QStringLiteral("yyyy.MM.dd.")),
                           QStringLiteral("Felhasználó: ") + FelhasznaloCombo->currentText()};
    };

    // The user choice and the month calendar left of the entries.
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Felhasználó:"), left));
    FelhasznaloCombo = new QComboBox(left);
    FelhasznaloCombo->setObjectName(QStringLiteral("FelhasznaloCombo"));
    ll->addWidget(FelhasznaloCombo);
    Calendar = new QCalendarWidget(left);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar->setGridVisible(true);
    ll->addWidget(Calendar);
    ll->addStretch(1);
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The grid's place is noted before it is taken out; the new row with calendar and grid goes in
    // at the same index, so whatever follows keeps its order.
    const int at = root->indexOf(DBGridMAIN);
    root->removeWidget(DBGridMAIN);
    auto* middle = new QHBoxLayout;
    middle->addWidget(left);
    middle->addWidget(DBGridMAIN, 1);
    root->insertLayout(at, middle, 1);

    connect(Calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) { platform::ui::runAction([&] { NapValasztas(d); }); });
    // Enter on a day sends `activated`, not `clicked`; both lead to the same choice.
    connect(Calendar, &QCalendarWidget::activated, this, [this](const QDate& d) { platform::ui::runAction([&] { NapValasztas(d); }); });
    connect(Calendar, &QCalendarWidget::currentPageChanged, this,
            [this](int, int) { platform::ui::runAction([&] { JelolesFrissites(); }); });
    // `activated` comes only from the user's own choice, not from setCurrentIndex, so filling the
    // list in loadUsers does not start a refresh.
    connect(FelhasznaloCombo, &QComboBox::activated, this, [this](int) {
        platform::ui::runAction([&] {
            if (editor().isEditing()) editor().Visszavonas();
            editor().Frissit();
            JelolesFrissites();
        });
    });

    Dataset* q = &editor().query();
    DatumEdit = dmwindows::boundDateField(this, "DatumEdit", q, QStringLiteral("datum"));
    Ido1Edit = timeEdit(this, "Ido1Edit", q, QStringLiteral("ido1"));
    Datum2Edit = dmwindows::boundDateField(this, "Datum2Edit", q, QStringLiteral("datum2"));
    Ido2Edit = timeEdit(this, "Ido2Edit", q, QStringLiteral("ido2"));
    addEditRow(QStringLiteral("Időszak:"),
               rowOf(this, {DatumEdit, Ido1Edit, new QLabel(QStringLiteral("-")), Datum2Edit, Ido2Edit}),
               QStringLiteral("datum"));
    HangjelzesCombo = new QComboBox(this);
    HangjelzesCombo->setObjectName(QStringLiteral("HangjelzesCombo"));
    HangjelzesCombo->setToolTip(QStringLiteral("Jelzés a megadott időpontban."));
    // Texts and stored values pair up by position. Index and value are equal here, and
    // updateVisibility relies on index 1 meaning that an alarm is set.
    platform::ui::bindValueCombo(HangjelzesCombo, q, QStringLiteral("hangjelzes_elotte"),
                                 {QStringLiteral("Nincs"), QStringLiteral("Jelzés:")}, {0, 1});
    HangDatumEdit = dmwindows::boundDateField(this, "HangDatumEdit", q, QStringLiteral("hangjelzes_elotte_datum"));
    HangIdoEdit = timeEdit(this, "HangIdoEdit", q, QStringLiteral("hangjelzes_elotte_ido"));
    addEditRow(QStringLiteral("Jelzés:"), rowOf(this, {HangjelzesCombo, HangDatumEdit, HangIdoEdit}),
               QStringLiteral("hangjelzes_elotte"));
    IsmetlodesCombo = new QComboBox(this);
    IsmetlodesCombo->setObjectName(QStringLiteral("IsmetlodesCombo"));
    // The position decides the stored number, for example "Hetente" is 2; reordering the texts
    // alone would change the meaning of saved entries.
    platform::ui::bindValueCombo(IsmetlodesCombo, q, QStringLiteral("ismetlodes"),
                                 {QStringLiteral("Nincs"), QStringLiteral("Naponta"), QStringLiteral("Hetente"),
                                  QStringLiteral("Havonta"), QStringLiteral("Évente")},
                                 {0, 1, 2, 3, 4});
    KorlatCombo = new QComboBox(this);
    KorlatCombo->setObjectName(QStringLiteral("KorlatCombo"));
    platform::ui::bindValueCombo(KorlatCombo, q, QStringLiteral("ismetlodes_korlat"),
                                 {QStringLiteral("Korlátlan ideig"), QStringLiteral("Ismétlődés eddig:")}, {0, 1});
    KorlatDatumEdit = dmwindows::boundDateField(this, "KorlatDatumEdit", q, QStringLiteral("ismetlodes_korlat_datum"));
    addEditRow(QStringLiteral("Ismétlődés:"), rowOf(this, {IsmetlodesCombo, KorlatCombo, KorlatDatumEdit}),
               QStringLiteral("ismetlodes"));
    CimEdit = new QLineEdit(this);
    CimEdit->setObjectName(QStringLiteral("CimEdit"));
    CimEdit->setMaxLength(200);
    platform::ui::bindLineEdit(CimEdit, q, QStringLiteral("cim"));
    addEditRow(QStringLiteral("Teendő:"), CimEdit, QStringLiteral("cim"));
    LeirasMemo = new QPlainTextEdit(this);
    LeirasMemo->setObjectName(QStringLiteral("LeirasMemo"));
    LeirasMemo->setMaximumHeight(60);
    platform::ui::bindMemo(LeirasMemo, q, QStringLiteral("leiras"));
    addEditRow(QStringLiteral("Leírás:"), LeirasMemo, QStringLiteral("leiras"));

    // updateVisibility reads the combos, not the dataset, so it must run after they have taken the
    // new value. Qt calls slots in the order of connection, hence these come after the bindings.
    connect(q, &Dataset::currentChanged, this, [this] { updateVisibility(); });
    connect(q, &Dataset::rowsReset, this, [this] { updateVisibility(); });
    connect(q, &Dataset::fieldChanged, this, [this] { updateVisibility(); });
    connect(q, &Dataset::stateChanged, this, [this] { updateVisibility(); });
}

// While the list is empty or nothing is selected, currentData() is invalid and the logged user
// stands in.
QString TNaptarForm::chosenUser() const
{
    const QString u = FelhasznaloCombo->currentData().toString();
    return u.isEmpty() ? user() : u;
}

// Only hides fields, without clearing their values. With "Hetente" (2) and "Korlátlan ideig" (0)
// the limit combo shows but its date does not; an index of -1 hides the dependent fields as well.
void TNaptarForm::updateVisibility()
{
    const int hang = HangjelzesCombo->currentIndex();
    HangDatumEdit->setVisible(hang == 1);
    HangIdoEdit->setVisible(hang == 1);
    const bool ismetlodik = IsmetlodesCombo->currentIndex() > 0;
    KorlatCombo->setVisible(ismetlodik);
    KorlatDatumEdit->setVisible(ismetlodik && KorlatCombo->currentIndex() > 0);
}

void TNaptarForm::loadUsers()
{
    crm::Naptar n(editor().connection(), user());
    const QSignalBlocker block(FelhasznaloCombo);
    FelhasznaloCombo->clear();
    for (const crm::NaptarFelhasznalo& f : n.felhasznalok()) FelhasznaloCombo->addItem(f.nev, f.userid);
    int own = FelhasznaloCombo->findData(user());
    // The logged user may be absent from the list; an item showing the id is then added, so that
    // there is a valid index to select.
    if (own < 0) {
        FelhasznaloCombo->addItem(user(), user());
        own = FelhasznaloCombo->count() - 1;
    }
    FelhasznaloCombo->setCurrentIndex(own);
    FelhasznaloCombo->setEnabled(n.isSuperuser());
}

// Each showing starts again with the logged user as owner. Owner and day are set before the base's
// FormShow because the hooks read both.
void TNaptarForm::FormShow()
{
    loadUsers();
    const int kod = property("SelectedKod").toInt();
    const QDate d = property("SelectedDate").toDate();
    // The caller's day counts only together with a nonzero SelectedKod; otherwise the window opens
    // on today.
    m_nap = kod != 0 && d.isValid() ? d : QDate::currentDate();
    Calendar->setSelectedDate(m_nap);
    masters::MasterWindow::FormShow();
    JelolesFrissites();
    updateVisibility();
    Calendar->setFocus();
}

void TNaptarForm::FormClose()
{
    // Clears the jump, so the next showing opens on today; SelectedDate may stay, being ignored
    // while the code is 0.
    setProperty("SelectedKod", 0);
    masters::MasterWindow::FormClose();
}

void TNaptarForm::NapValasztas(const QDate& nap)
{
    if (!nap.isValid()) return;
    if (editor().isEditing()) editor().Visszavonas();
    // If the cancel left the editor editing, the old day stays, since the record being edited
    // belongs to it.
    if (editor().isEditing()) return;
    m_nap = nap;
    editor().Frissit();
    JelolesFrissites();
}

void TNaptarForm::JelolesFrissites()
{
    // Skips the read only when the window is hidden and the query closed as well, as when the
    // calendar turns its page before the first listing.
    if (!isVisible() && !editor().query().isActive()) return;
    // A null date clears the formats of all days; without this, days whose entries are gone would
    // stay marked.
    Calendar->setDateTextFormat(QDate(), QTextCharFormat());
    // Six weeks are shown: a week of the previous month at most, two of the next.
    const QDate first(Calendar->yearShown(), Calendar->monthShown(), 1);
    // For March 2024 the range runs from 23 February to 15 April.
    const QDate from = first.addDays(-7);
    const QDate to = first.addMonths(1).addDays(14);
    ++m_markReads;
    const std::set<QDate> napok = crm::Naptar(editor().connection(), user()).napok(chosenUser(), from, to);
    for (const QDate& d : napok) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        // The listed day is bold without the red ground, so the marks depend on m_nap and must be
        // redone when it changes.
        if (d != m_nap) f.setBackground(QColor(255, 0, 0));
        Calendar->setDateTextFormat(d, f);
    }
}
