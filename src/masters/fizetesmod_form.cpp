/*
 * Runs the payment-method list, its edit panel and its use as a picker. The hooks fill new rows,
 * derive the yes/no texts of the list and hand the chosen method's details to the caller, while
 * the constructor binds the controls to the editor's query. Validators on the query's fields keep
 * cash and card from both being set, and they are attached again after every structure change. The
 * clause can be typed in place or edited in a separate window, which writes back only when
 * accepted.
 */
#include "masters/fizetesmod_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

#include "masters/memo_editor_form.h"
#include "masters/rules/master_profiles.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::runAction;

MasterProfile TFizetesmodForm::Profile() { return masters::fizetesmodProfile(); }

master::MasterHooks TFizetesmodForm::Hooks()
{
    master::MasterHooks h;
    // A new method starts as deferred, not cash, not the default and without a delivery charge.
    h.newRecord = [](master::MasterEditor& ed) {
        Dataset& q = ed.query();
        q.fieldByName(QStringLiteral("halasztott_fizetesu")).setValue(1);
        q.fieldByName(QStringLiteral("postakoltseg")).setValue(0);
        q.fieldByName(QStringLiteral("keszpenzes")).setValue(0);
        q.fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
    };
    // Fills display texts from the stored flags; only a stored 1 gives the "Igen" wording, any
    // other number reads "Nem".
    h.calcFields = [](Dataset& ds) {
        const bool halasztott = ds.fieldByName(QStringLiteral("halasztott_fizetesu")).asInteger() == 1;
        ds.fieldByName(QStringLiteral("halasztott_szoveg")).setValue(halasztott ? QStringLiteral("Igen") : QStringLiteral("Nem"));
        const bool posta = ds.fieldByName(QStringLiteral("postakoltseg")).asInteger() == 1;
        ds.fieldByName(QStringLiteral("postakoltseg_szoveg"))
            .setValue(posta ? QStringLiteral("Igen, kapcsolódik") : QStringLiteral("Nem"));
    };
    // What the callers read of the chosen method besides its code.
    h.pickExtras = [](master::MasterEditor& ed) {
        const Dataset& q = ed.query();
        QVariantMap m;
        m.insert(QStringLiteral("kod"), q.fieldByName(QStringLiteral("kod")).asInteger());
        // Two loops because the types differ: callers find strings under these names and integers
        // under the next ones.
        for (const char* f : {"lang_0000040e", "zaradek"})
            m.insert(QLatin1String(f), q.fieldByName(QLatin1String(f)).asString());
        for (const char* f : {"halasztott_fizetesu", "hatarido", "postakoltseg", "keszpenzes"})
            m.insert(QLatin1String(f), q.fieldByName(QLatin1String(f)).asInteger());
        return m;
    };
    return h;
}

// The validators hold pointers to each other's field, which are good only as long as those field
// objects live; this is why the constructor ties the call to structureChanged. If either field is
// absent, neither validator is attached.
void TFizetesmodForm::attachCashOrCard(Dataset& query)
{
    platform::db::Field* cash = query.findField(QStringLiteral("keszpenzes"));
    platform::db::Field* card = query.findField(QStringLiteral("bankkartya"));
    if (!cash || !card) return;
    // With card at 1, setting cash to 1 sets card to 0. Should that write run the card validator,
    // it sees 0 rather than 1 and stops, so the two cannot call each other endlessly.
    cash->setOnValidate([card](platform::db::Field&, QVariant& v) {
        if (v.toInt() == 1 && card->asInteger() == 1) card->setValue(0);
    });
    // The mirror of the cash rule: ticking card clears cash, while clearing card leaves cash
    // alone, so both may be 0.
    card->setOnValidate([cash](platform::db::Field&, QVariant& v) {
        if (v.toInt() == 1 && cash->asInteger() == 1) cash->setValue(0);
    });
}

TFizetesmodForm::TFizetesmodForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    Dataset& q = editor().query();
    // Rebuilt fields carry no validators of their own, so without this the cash-or-card rule would
    // be lost after a structure change.
    connect(&q, &Dataset::structureChanged, this, [&q] { attachCashOrCard(q); });

    FirstField = addNameRow(QStringLiteral("Fizetésmód:"), NyelvButton);

    auto* deadline = new QWidget(this);
    auto* dl = new QHBoxLayout(deadline);
    dl->setContentsMargins(0, 0, 0, 0);
    HataridoCombo = new QComboBox(deadline);
    HataridoCombo->setObjectName(QStringLiteral("HataridoCombo"));
    // Editable, so the listed days are only suggestions and another number can be typed.
    HataridoCombo->setEditable(true);
    HataridoCombo->addItems({QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("15"),
                             QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60")});
    // Typed days go through the edit's binder; a day chosen from the list
    // is written at once.
    platform::ui::bindLineEdit(HataridoCombo->lineEdit(), &q, QStringLiteral("hatarido"));
    // activated comes only from a choice by the user, not from code that sets the box, so loading
    // a row does not put it into edit. Choosing index 3 takes the text "15" and writes the number
    // 15.
    connect(HataridoCombo, &QComboBox::activated, this, platform::ui::guarded([this, &q](int index) {
                if (!editor().isEditing()) q.edit();
                q.fieldByName(QStringLiteral("hatarido")).setValue(HataridoCombo->itemText(index).toInt());
            }));
    // The row holds a container widget; the proxy passes focus given to the container on to the
    // box inside.
    deadline->setFocusProxy(HataridoCombo);
    dl->addWidget(HataridoCombo);
    dl->addWidget(new QLabel(QStringLiteral("naptári nap"), deadline));
    dl->addStretch(1);
    addEditRow(QStringLiteral("Határidő:"), deadline, QStringLiteral("hatarido"));

    auto* clause = new QWidget(this);
    auto* cl = new QHBoxLayout(clause);
    cl->setContentsMargins(0, 0, 0, 0);
    ZaradekMemo = new QPlainTextEdit(clause);
    ZaradekMemo->setObjectName(QStringLiteral("ZaradekMemo"));
    ZaradekMemo->setMaximumHeight(60);
    platform::ui::bindMemo(ZaradekMemo, &q, QStringLiteral("zaradek_lang_0000040e"));
    // Mouse events of a scrolling text widget arrive at its viewport, so a filter on the memo
    // itself would miss the double click.
    ZaradekMemo->viewport()->installEventFilter(this);
    ZaradekNyelvButton = new QToolButton(clause);
    ZaradekNyelvButton->setObjectName(QStringLiteral("ZaradekNyelvButton"));
    ZaradekNyelvButton->setText(QStringLiteral("..."));
    // The prefix selects the clause's language fields, the family that zaradek_lang_0000040e in
    // the memo belongs to.
    connect(ZaradekNyelvButton, &QToolButton::clicked, this, platform::ui::guarded([this] {
                showLanguageSheet(QStringLiteral("zaradek_"), QStringLiteral("Fizetésmód záradék"));
            }));
    clause->setFocusProxy(ZaradekMemo);
    cl->addWidget(ZaradekMemo, 1);
    cl->addWidget(ZaradekNyelvButton);
    addEditRow(QStringLiteral("Záradék:"), clause, QStringLiteral("zaradek_lang_0000040e"));

    HalasztottCheck = addCheckRow(QStringLiteral("Halasztott fizetésű fizetésmód"), QStringLiteral("halasztott_fizetesu"), QStringLiteral("HalasztottCheck"));
    PostakoltsegCheck = addCheckRow(QStringLiteral("Szállítási díj kapcsolódhat"), QStringLiteral("postakoltseg"), QStringLiteral("PostakoltsegCheck"));
    // Disabled, so the box shows the stored flag but takes no click.
    PostakoltsegCheck->setEnabled(false);
    KeszpenzesCheck = addCheckRow(QStringLiteral("Készpénzes fizetésmód"), QStringLiteral("keszpenzes"), QStringLiteral("KeszpenzesCheck"));
    BankkartyaCheck = addCheckRow(QStringLiteral("Bankkártyás fizetés"), QStringLiteral("bankkartya"), QStringLiteral("BankkartyaCheck"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"), QStringLiteral("AlapertelmezettCheck"));
    WebboltbanCheck = addCheckRow(QStringLiteral("Webboltban használatos"), QStringLiteral("webboltban"), QStringLiteral("WebboltbanCheck"));
    WebboltNevEdit = new QLineEdit(this);
    WebboltNevEdit->setObjectName(QStringLiteral("WebboltNevEdit"));
    platform::ui::bindLineEdit(WebboltNevEdit, &q, QStringLiteral("webboltban_nev"));
    // Needed for eventFilter to see the focus entering this box.
    WebboltNevEdit->installEventFilter(this);
    addEditRow(QStringLiteral("Szöveg a webboltban:"), WebboltNevEdit, QStringLiteral("webboltban_nev"));
}

void TFizetesmodForm::ZaradekSzerkesztes()
{
    Dataset& q = editor().query();
    // With the list closed there is no row to write to.
    if (!q.isActive()) return;
    QStringList lines = ZaradekMemo->toPlainText().split(u'\n');
    // The editor window works on this copy of the lines; leaving it without accepting returns
    // before the row is put into edit, so the clause and the row's state stay unchanged.
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Fizetésmód záradék"), this)) return;
    // A field can be written only while the row is in edit, and a row already being edited or
    // added must not be started again.
    if (!editor().isEditing()) q.edit();
    q.fieldByName(QStringLiteral("zaradek_lang_0000040e")).setValue(lines.join(u'\n'));
}

void TFizetesmodForm::keyPressEvent(QKeyEvent* event)
{
    // Esc gives up a new row only; otherwise it leaves the window, which
    // an edit in progress keeps open.
    if (event->key() == Qt::Key_Escape) {
        masters::escapeNewRowOrLeave(*this);
        // Accepted, so that Esc does not travel on to a parent widget and act a second time.
        event->accept();
        return;
    }
    masters::MasterWindow::keyPressEvent(event);
}

bool TFizetesmodForm::eventFilter(QObject* watched, QEvent* event)
{
    // The memo pointer is tested first because events can reach this filter before the constructor
    // has made the memo.
    if (ZaradekMemo && watched == ZaradekMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runAction([this] { ZaradekSzerkesztes(); });
        // The double click ends here, so the memo does not also select the word under the mouse.
        return true;
    }
    // Entering the web-shop text opens the edit panel, as the name does.
    if (watched == WebboltNevEdit && event->type() == QEvent::FocusIn) Kinyit->trigger();
    // The focus event above is not consumed; it goes on, so the box still gets its focus normally.
    return masters::MasterWindow::eventFilter(watched, event);
}
