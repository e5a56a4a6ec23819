/*
 * Shows and edits the workstation's settings on tabs that are built once in the constructor and
 * filled again on each FormShow. ReadFromDisk copies IniFunct::MainTable and the user's look
 * columns into the widgets, and collect makes an edited copy of the record, which MentesExecute
 * hands over for saving. Edits meet in setChanged, which switches the save, undo and exit actions;
 * m_loading silences it while code fills the widgets. Look changes are gathered apart in
 * m_lookChanged, because they belong to the user's database row. Closing asks about unsaved edits
 * and ends the program when a saved change needs a restart.
 */
#include "settings/window/alap_form.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/dm_windows.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_themes.h"
#include "data/windows/ini_funct_forms.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"
#include "printing/labels/cimke_picker.h"
#include "settings/munkaallomas_beallitasok.h"
#include "settings/settings_rights.h"
#include "settings/window/action_button.h"

namespace alap_form {

const QString kBusy = QStringLiteral("Folyamatban lévő tranzakció");
const QString kCloseText = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                          "Jóváhagyja a tranzakció megszakítását?");
const QString kRestartText = QStringLiteral("Az adatbázis kapcsolat adatai módosultak.\r"
                                            "A program újraindítására van szükség a beállítások teszteléséhez.");
const QStringList kNemIgen = {QStringLiteral("Nem"), QStringLiteral("Igen")};
// The greatest height of a closed copies panel. The arrow button also reads the panel's state from
// it: a maximum height of at most this value means closed.
constexpr int kCollapsed = 27;
constexpr int kExpanded = 135;

// A Delphi colour (0x00BBGGRR) as a QColor and back.
QColor toQColor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Red goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. The
// alpha part is dropped, and toQColor gives back an opaque colour.
int fromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Values chosen from the list only: keys other than navigation are swallowed.
class ListOnlyFilter : public QObject {
public:
    using QObject::QObject;
    // When set, a swallowed key also opens the drop-down list, so the user still gets a reaction
    // to typing. The printer fields use it, the fixed choices do not.
    bool openList = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only key presses are judged; mouse and other events go on to the combo box.
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Tab, Return and Escape must get through, or the keyboard user could neither leave the
        // field nor move on with Enter. Everything else is swallowed, the arrow keys included.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Escape)
            return false;
        if (openList)
            if (auto* cb = qobject_cast<QComboBox*>(o)) cb->showPopup();
        return true;
    }
};

} // namespace alap_form

// The pages are built before the bottom row, so the save, undo and exit actions do not exist yet
// while the widgets are made. For this reason the build methods fill a widget first and connect
// its change signal afterwards, and setChanged is called only at the end.
TAlapForm::TAlapForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("AlapForm"));
    setWindowTitle(QStringLiteral("Alap beállítások"));
    SetEnterMovesFocus(true);
    // The colour dialog, the folder dialog and the program's end are held as callables; the rest
    // of the window goes through these members and does not call the dialogs directly.
    chooseColour = [this](const QColor& c) { return QColorDialog::getColor(c, this); };
    chooseFolder = [this](const QString& caption) {
        return platform::ui::existingDirectory(this, QStringLiteral("Alap beállítások"), caption);
    };
    endProgram = [] { QApplication::exit(0); };

    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The scroll area takes ownership of the page, which is why the build methods create their
    // pages without a parent.
    auto scrolled = [this](QWidget* page) {
        auto* s = new QScrollArea(PageControl);
        s->setWidgetResizable(true);
        s->setWidget(page);
        return s;
    };
    // FormShow relies on this order: it returns to tab 0 and shows or hides the templates by tab
    // index 3. A tab inserted before the last one means changing that index as well.
    PageControl->addTab(scrolled(buildPrinters()), QStringLiteral("Nyomtató beállítások"));
    PageControl->addTab(scrolled(buildOperation()), QStringLiteral("Működési beállítások"));
    PageControl->addTab(buildConnection(), QStringLiteral("Adatbázis kapcsolat adatai"));
    PageControl->addTab(buildTemplates(), QStringLiteral("Nyomtatványok szerkesztése"));
    root->addWidget(PageControl, 1);

    // Exit only calls close(), so the button and the window's own close control take the same path
    // through closeEvent. The actions are filled in here through references, and from this point
    // setChanged can use them.
    root->addLayout(settings::ui::beallitasGombSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); }, {Mentes, Visszavonas, Kilepes, &Segitseg},
        {QStringLiteral("Beállítások mentése"), 56, [this] { MentesExecute(); }, [this] { VisszavonasExecute(); },
         [this] { close(); }}));

    // Refreshes the manual start button's caption once a second while the sender may start or stop
    // on its own. FormShow starts the timer for administrators only, and closeEvent stops it.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        const bool runs = IniFunct::CountRunningProcesses(QStringLiteral("OnlineSzamla")) > 0;
        SpeedButton_online_kezi->setText(runs ? QStringLiteral("Kézi indítás (fut)") : QStringLiteral("Kézi indítás"));
    });
    // Puts the three actions into their resting state: nothing to save or undo, exit allowed.
    setChanged(false);
}

// Makes an empty list; FormShow fills it with the printers. FormShow finds these fields by the
// object name prefix "ComboBoxPrinter", so a new printer field needs that prefix or its own
// exception there, as the commission printer has.
QComboBox* TAlapForm::printerCombo(const char* name)
{
    auto* cb = new QComboBox(this);
    cb->setObjectName(QString::fromLatin1(name));
    auto* f = new alap_form::ListOnlyFilter(cb);
    f->openList = true;
    cb->installEventFilter(f);
    return cb;
}

QComboBox* TAlapForm::choiceCombo(const char* name, const QStringList& items)
{
    auto* cb = new QComboBox(this);
    cb->setObjectName(QString::fromLatin1(name));
    cb->addItems(items);
    cb->installEventFilter(new alap_form::ListOnlyFilter(cb));
    // Connected after addItems, because adding the first item selects it and would signal a change
    // while the save action does not exist yet.
    connect(cb, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    return cb;
}

QLineEdit* TAlapForm::folderEdit(QWidget* parent, QLineEdit*& edit, const char* name, bool pickOnly)
{
    edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(pickOnly);
    // textChanged and not textEdited, since the folder button and the Delete action set the text
    // from code and must count as edits too. Loading is kept out by m_loading.
    connect(edit, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    return edit;
}

QWidget* TAlapForm::buildPrinters()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Makes a printer field with no copies. Any change of its index counts as an edit, so FormShow
    // and ReadFromDisk must hold m_loading while they fill it.
    auto add = [&](QComboBox*& cb, const char* name, const QString& label) {
        cb = printerCombo(name);
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
        form->addRow(label, cb);
    };
    add(ComboBoxPrinter, "ComboBoxPrinter", QStringLiteral("Alapnyomtató:"));
    ComboBoxPrinter->setToolTip(QStringLiteral("A mi a tövábbi nyomtató szelektorokkal \r\nnincs szabályozva! Pl. szállító is."));
    add(ComboBoxKomissioPrinter, "ComboBoxKomissioPrinter", QStringLiteral("Komissió nyomtatója:"));
    add(ComboBoxPrinterNyugta, "ComboBoxPrinterNyugta", QStringLiteral("Nyugta kísérő nyomtatója:"));
    add(ComboBoxPrinterPDF, "ComboBoxPrinterPDF", QStringLiteral("PDF exportálás nyomtatója:"));
    add(ComboBoxPrinterCimke, "ComboBoxPrinterCimke", QStringLiteral("Címke nyomtatás nyomtatója:"));
    add(ComboBoxPrinterBoritek, "ComboBoxPrinterBoritek", QStringLiteral("Boríték, tértiv, csekk nyomtatója:"));

    // The invoice and delivery-note printers with their copies' panels.
    auto copies = [&](QComboBox*& main, QComboBox** n, QWidget*& panel, QCheckBox*& matrix, const char* base,
                      const char* matrixName, const QString& label) {
        auto* row = new QHBoxLayout;
        main = printerCombo(base);
        row->addWidget(main, 1);
        matrix = new QCheckBox(QStringLiteral("MÁTRIX"), page);
        matrix->setObjectName(QString::fromLatin1(matrixName));
        connect(matrix, &QCheckBox::toggled, this, [this] { setChanged(true); });
        row->addWidget(matrix);
        auto* arrow = new QPushButton(page);
        arrow->setObjectName(QString::fromLatin1(base) + QStringLiteral("Arrow"));
        arrow->setAutoDefault(false);
        row->addWidget(arrow);
        form->addRow(label, row);
        panel = new QWidget(page);
        // The name is cut after the 15 characters of "ComboBoxPrinter": "ComboBoxPrinterSzamla"
        // gives "PanelSzamlaPeldanyok".
        panel->setObjectName(QStringLiteral("Panel") + QString::fromLatin1(base).mid(15) + QStringLiteral("Peldanyok"));
        auto* pf = new QFormLayout(panel);
        pf->setContentsMargins(20, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            // The copies are named from 1 to 5, for example "ComboBoxPrinterSzamla1", and so carry
            // the prefix by which FormShow fills them.
            n[i] = printerCombo((QByteArray(base) + QByteArray::number(i + 1)).constData());
            pf->addRow(QStringLiteral("%1. példány:").arg(i + 1), n[i]);
        }
        form->addRow(panel);
        QWidget* p = panel;
        // A click opens the panel when it is closed and closes it when open, judged by its maximum
        // height, which setCopiesPanel keeps in step.
        connect(arrow, &QPushButton::clicked, this, [this, p] { setCopiesPanel(p, p->maximumHeight() <= alap_form::kCollapsed); });
        // The main field and its copies write into each other. `activated` comes only from the
        // user's choice, never from setCurrentIndex, so these updates cannot set each other off in
        // a circle.
        connect(main, &QComboBox::activated, this, [this, main, n] { mainPrinterChanged(main, n); });
        for (int i = 0; i < 5; ++i)
            connect(n[i], &QComboBox::activated, this, [this, main, n] { copiesChanged(main, n); });
    };
    copies(ComboBoxPrinterSzamla, ComboBoxPrinterSzamlaN, PanelSzamlaPeldanyok, CheckBox_MATRIX_PrinterSzamla,
           "ComboBoxPrinterSzamla", "CheckBox_MATRIX_PrinterSzamla", QStringLiteral("Számla nyomtatója:"));
    // The index is turned into a stored code elsewhere: 0 stands for "1" and 1 for "3". The order
    // of these texts must match ReadFromDisk and collect.
    ComboBoxPrinterSzamlaFormat = choiceCombo("ComboBoxPrinterSzamlaFormat",
                                              {QStringLiteral("7,5 cm széles blokk"), QStringLiteral("A4 álló lap")});
    form->addRow(QStringLiteral("Számla formátuma:"), ComboBoxPrinterSzamlaFormat);
    copies(ComboBoxPrinterSzallito, ComboBoxPrinterSzallitoN, PanelSzallitoPeldanyok, CheckBox_MATRIX_PrinterSzallito,
           "ComboBoxPrinterSzallito", "CheckBox_MATRIX_PrinterSzallito", QStringLiteral("Szállító nyomtatója:"));

    // Stored as index + 1, so the left choice is 1, the middle 2 and the right 3. Reordering the
    // texts would change the meaning of saved settings.
    RadioGroupBoritekHelye = choiceCombo("RadioGroupBoritekHelye",
                                         {QStringLiteral("Balra ütközteti"), QStringLiteral("Középre állítja"),
                                          QStringLiteral("Jobbra ütközteti")});
    form->addRow(QStringLiteral("Boríték helye:"), RadioGroupBoritekHelye);
    RadioGroupBoritekTalca = choiceCombo("RadioGroupBoritekTalca",
                                         {QStringLiteral("Hátsó (felső) tálcából érkezik a boríték/csekk"),
                                          QStringLiteral("Elülső tálcából érkezik a boríték/csekk")});
    form->addRow(QStringLiteral("Boríték tálca:"), RadioGroupBoritekTalca);
    CheckBox_bizprint = new QCheckBox(QStringLiteral("Bizonylatok és levelek első - létrehozáskori - nyomtatása előtt "
                                                     "nyomtatásvezérlő ablak alkalmazása"),
                                      page);
    CheckBox_bizprint->setObjectName(QStringLiteral("CheckBox_bizprint"));
    connect(CheckBox_bizprint, &QCheckBox::toggled, this, [this] { setChanged(true); });
    form->addRow(CheckBox_bizprint);
    // A colour button shows its value as its background, while the number itself lives in the
    // member that `colour` points to. The last argument of pickColour limits these two colours to
    // light ones.
    auto shape = [&](QPushButton*& b, const char* name, const QString& label, int* colour) {
        b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFixedWidth(80);
        connect(b, &QPushButton::clicked, this, platform::ui::guarded([this, b, colour] { pickColour(b, *colour, true); }));
        form->addRow(label, b);
    };
    shape(Shape_sorkiemeles, "Shape_sorkiemeles", QStringLiteral("Páros sorkiemelés színe a nyomtatványokon:"),
          &m_colourForms);
    shape(Shape_sorkiemeles_bizonylaton, "Shape_sorkiemeles_bizonylaton",
          QStringLiteral("Fejléc/összegsor kiemelés színe a bizonylatokon:"), &m_colourDocuments);

    // The special extensions' item field and import / archive folders.
    Edit_tetel_kereses_sor2 = new QLineEdit(page);
    Edit_tetel_kereses_sor2->setObjectName(QStringLiteral("Edit_tetel_kereses_sor2"));
    // textEdited is enough here: the field changes only by typing, and filling it from code does
    // not raise this signal.
    connect(Edit_tetel_kereses_sor2, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    form->addRow(QStringLiteral("Tétel szűrés sor2 helyetti mező:"), Edit_tetel_kereses_sor2);
    auto folder = [&](QLineEdit*& e, const char* name, const QString& label) {
        auto* row = new QHBoxLayout;
        row->addWidget(folderEdit(page, e, name, true), 1);
        auto* b = new QPushButton(QStringLiteral("..."), page);
        // Drops the five characters of "Edit_", so the button beside "Edit_GLS_import_konyvtar" is
        // named "SpeedButton_GLS_import_konyvtar".
        b->setObjectName(QStringLiteral("SpeedButton_") + QString::fromLatin1(name).mid(5));
        b->setAutoDefault(false);
        QLineEdit* edit = e;
        connect(b, &QPushButton::clicked, this, platform::ui::guarded([this, edit, label] {
                    const QString chosen = chooseFolder(label);
                    // An empty answer means that no folder was chosen and leaves the present one
                    // in place.
                    if (!chosen.isEmpty()) edit->setText(chosen);
                }));
        row->addWidget(b);
        form->addRow(label, row);
    };
    folder(Edit_GLS_import_konyvtar, "Edit_GLS_import_konyvtar", QStringLiteral("GLS Címkéző import könyvtár:"));
    folder(Edit_Posta_import_konyvtar, "Edit_Posta_import_konyvtar", QStringLiteral("Posta Címkéző import könyvtár:"));
    folder(Edit_expressone_import_konyvtar, "Edit_expressone_import_konyvtar",
           QStringLiteral("Express One cím-import könyvtár:"));
    folder(Edit_szamla_archivalas, "Edit_szamla_archivalas", QStringLiteral("Számla archiválás könyvtára:"));
    // The Delete key empties the archive folder.
    auto* del = new QAction(Edit_szamla_archivalas);
    del->setShortcut(QKeySequence::Delete);
    // The shortcut works only while this field has the focus, so Delete keeps its normal effect
    // elsewhere. The field is read-only and cannot be emptied by typing; clear() raises
    // textChanged and so marks the edit.
    del->setShortcutContext(Qt::WidgetShortcut);
    Edit_szamla_archivalas->addAction(del);
    connect(del, &QAction::triggered, Edit_szamla_archivalas, &QLineEdit::clear);
    return page;
}

QWidget* TAlapForm::buildOperation()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    v->addLayout(form);
    // The "no" and "yes" choices of this page are stored by index, 0 and 1, so kNemIgen must keep
    // its order.
    ComboBox_komissio_forditas_automatikusan =
        choiceCombo("ComboBox_komissio_forditas_automatikusan", alap_form::kNemIgen);
    form->addRow(QStringLiteral("Komissió aut. ford.:"), ComboBox_komissio_forditas_automatikusan);
    ComboBox_ping = choiceCombo("ComboBox_ping", alap_form::kNemIgen);
    form->addRow(QStringLiteral("Ping:"), ComboBox_ping);
    ComboBoxCimke_aut_nyomtatas = choiceCombo("ComboBoxCimke_aut_nyomtatas", alap_form::kNemIgen);
    form->addRow(QStringLiteral("Címke aut. nyomt.:"), ComboBoxCimke_aut_nyomtatas);
    SpinEdit_komissiopolckezelesraktar = new QSpinBox(page);
    SpinEdit_komissiopolckezelesraktar->setObjectName(QStringLiteral("SpinEdit_komissiopolckezelesraktar"));
    // The full int range lets any stored warehouse number be shown; with the default range of 0 to
    // 99 setValue would cut a larger one, and the next saving would write the cut number.
    SpinEdit_komissiopolckezelesraktar->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SpinEdit_komissiopolckezelesraktar->setButtonSymbols(QAbstractSpinBox::NoButtons);
    SpinEdit_komissiopolckezelesraktar->setToolTip(QStringLiteral("Polckezelés ebben a raktárban:"));
    connect(SpinEdit_komissiopolckezelesraktar, &QSpinBox::valueChanged, this, [this] { setChanged(true); });
    form->addRow(QStringLiteral("Alapraktár:"), SpinEdit_komissiopolckezelesraktar);
    auto* labelRow = new QHBoxLayout;
    Edit_raktar_kod = new QLineEdit(page);
    Edit_raktar_kod->setObjectName(QStringLiteral("Edit_raktar_kod"));
    // Shows the template's name only. The code that is saved is kept in m_labelTemplate and
    // changes through pickLabelTemplate.
    Edit_raktar_kod->setReadOnly(true);
    labelRow->addWidget(Edit_raktar_kod, 1);
    auto* pick = new QPushButton(QStringLiteral("..."), page);
    pick->setObjectName(QStringLiteral("SpeedButton_raktar"));
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, platform::ui::guarded([this] { pickLabelTemplate(); }));
    labelRow->addWidget(pick);
    form->addRow(QStringLiteral("Címke sablon:"), labelRow);
    Edit_abev_inditofajl = new QLineEdit(page);
    Edit_abev_inditofajl->setObjectName(QStringLiteral("Edit_abev_inditofajl"));
    connect(Edit_abev_inditofajl, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    form->addRow(QStringLiteral("Abev indítófájl (az inditó ikonból):"), Edit_abev_inditofajl);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(folderEdit(page, Edit_abev_import_konyvtar, "Edit_abev_import_konyvtar", true), 1);
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("SpeedButton_abev_import_konyvtar"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, platform::ui::guarded([this] {
                    const QString chosen = chooseFolder(QStringLiteral("Abev import könyvtár:"));
                    if (!chosen.isEmpty()) Edit_abev_import_konyvtar->setText(chosen);
                }));
        row->addWidget(b);
        form->addRow(QStringLiteral("Abev import könyvtár:"), row);
    }

    // The logged-in user's own look.
    auto* look = new QGroupBox(QStringLiteral("Megjelenés"), page);
    auto* lf = new QFormLayout(look);
    const QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif"), QStringLiteral("Times New Roman")};
    auto numbers = [](int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i) out << QString::number(i);
        return out;
    };
    // Each row binds one look column to its label and its choices. The column name is used as the
    // key in m_lookCombos, in the loaded row and in the pending changes, so it must be the real
    // name in the table.
    const struct {
        const char* column;
        const char* label;
        QStringList items;
    } lookRows[] = {
        {"color_main", "Alap színséma (minden ablakban):",
         {QStringLiteral("Szürke"), QStringLiteral("Lila"), QStringLiteral("Narancs"), QStringLiteral("Zöld"),
          QStringLiteral("Kék")}},
        {"betutipus_tablazatok", "Táblázatok betűt típusa:", fonts},
        {"betumeret_tablazatok", "méret:", numbers(5, 12)},
        {"betustilus_tablazatok", "stílus:", {QStringLiteral("normál"), QStringLiteral("félkövér")}},
        {"betutipus_mindenmas", "Minden más képernyőn megjelenő elem betűtípusa:", fonts},
        {"betumeret_mindenmas", "méret:", numbers(5, 10)},
    };
    for (const auto& r : lookRows) {
        auto* cb = new QComboBox(look);
        cb->setObjectName(QStringLiteral("DB_") + QLatin1String(r.column));
        cb->addItems(r.items);
        cb->installEventFilter(new alap_form::ListOnlyFilter(cb));
        const QString column = QLatin1String(r.column);
        connect(cb, &QComboBox::activated, this, [this, cb, column](int i) {
            // The colour scheme is stored as a number from 1, so the third choice (index 2) is
            // saved as 3. The other columns store the chosen text itself, such as "Arial" or "10".
            lookChanged(column, column == QLatin1String("color_main") ? QVariant(i + 1) : QVariant(cb->itemText(i)));
        });
        m_lookCombos.insert(column, cb);
        lf->addRow(QString::fromUtf8(r.label), cb);
    }
    LookColorMain = m_lookCombos.value(QStringLiteral("color_main"));
    auto* own = new QHBoxLayout;
    Shape_color_sajat_bolt_keszlet = new QPushButton(look);
    Shape_color_sajat_bolt_keszlet->setObjectName(QStringLiteral("Shape_color_sajat_bolt_keszlet"));
    Shape_color_sajat_bolt_keszlet->setFixedWidth(80);
    Shape_color_sajat_bolt_keszlet->setAutoDefault(false);
    connect(Shape_color_sajat_bolt_keszlet, &QPushButton::clicked, this, platform::ui::guarded([this] {
                pickColour(Shape_color_sajat_bolt_keszlet, m_colourOwnStock, false);
            }));
    own->addWidget(Shape_color_sajat_bolt_keszlet);
    auto* themeButton = new QPushButton(QStringLiteral("A színséma alapértelmezett beállítása"), look);
    themeButton->setObjectName(QStringLiteral("Button_sajat_bolt_alap"));
    themeButton->setAutoDefault(false);
    connect(themeButton, &QPushButton::clicked, this, platform::ui::guarded([this] {
                // The colour is computed from the theme in force now and kept as a plain number; a
                // later change of scheme does not recompute it.
                const QColor c = IniFunct::ShiftColor(IniFunct::ThemeColors(1), -50);
                m_colourOwnStock = alap_form::fromQColor(c);
                showColour(Shape_color_sajat_bolt_keszlet, m_colourOwnStock);
                lookChanged(QStringLiteral("color_sajat_bolt_keszlet"), m_colourOwnStock);
            }));
    own->addWidget(themeButton);
    auto* blackButton = new QPushButton(QStringLiteral("Fekete (nincs kiemelés)"), look);
    blackButton->setObjectName(QStringLiteral("Button_sajat_bolt_fekete"));
    blackButton->setAutoDefault(false);
    connect(blackButton, &QPushButton::clicked, this, platform::ui::guarded([this] {
                // Black is the number 0, which the button's caption describes as no highlight.
                // Like the button above, this one updates the member, the shown colour and the
                // pending change together, as pickColour is not involved.
                m_colourOwnStock = 0;
                showColour(Shape_color_sajat_bolt_keszlet, 0);
                lookChanged(QStringLiteral("color_sajat_bolt_keszlet"), 0);
            }));
    own->addWidget(blackButton);
    lf->addRow(QStringLiteral("Saját raktárkészlet kiemelésének színe (tételtörzs oldal ablak):"), own);
    v->addWidget(look);

    // The online-invoice sender: administrators only.
    Panel_online = new QGroupBox(QStringLiteral("Online számla küldő"), page);
    Panel_online->setObjectName(QStringLiteral("Panel_online"));
    auto* ol = new QVBoxLayout(Panel_online);
    Label_online = new QLabel(Panel_online);
    Label_online->setObjectName(QStringLiteral("Label_online"));
    ol->addWidget(Label_online);
    auto* orow = new QHBoxLayout;
    SpeedButton_online_ON = new QPushButton(Panel_online);
    SpeedButton_online_ON->setObjectName(QStringLiteral("SpeedButton_online_ON"));
    SpeedButton_online_OFF = new QPushButton(Panel_online);
    SpeedButton_online_OFF->setObjectName(QStringLiteral("SpeedButton_online_OFF"));
    // Being checkable, a button flips its own state on a click, before it is known whether the
    // switch worked. showAutostart then sets both buttons from the entry that is really there.
    for (QPushButton* b : {SpeedButton_online_ON, SpeedButton_online_OFF}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        orow->addWidget(b);
    }
    connect(SpeedButton_online_ON, &QPushButton::clicked, this, platform::ui::guarded([this] { autostart(true); }));
    connect(SpeedButton_online_OFF, &QPushButton::clicked, this, platform::ui::guarded([this] { autostart(false); }));
    addWindowAction(onlineszamla, "onlineszamla", QStringLiteral("Azonnali indítás"));
    connect(onlineszamla, &QAction::triggered, this, platform::ui::guarded([this] { startSender(); }));
    SpeedButton_online_kezi = new QPushButton(QStringLiteral("Kézi indítás"), Panel_online);
    SpeedButton_online_kezi->setObjectName(QStringLiteral("SpeedButton_online_kezi"));
    SpeedButton_online_kezi->setAutoDefault(false);
    connect(SpeedButton_online_kezi, &QPushButton::clicked, onlineszamla, &QAction::trigger);
    orow->addWidget(SpeedButton_online_kezi);
    auto* help = new QPushButton(QStringLiteral("Segítség az OnlineSzámla regisztráláshoz"), Panel_online);
    help->setObjectName(QStringLiteral("SegitsegNAVButton"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, platform::ui::guarded([] {
                // Without a configured web server there is no address to open, and the button does
                // nothing.
                const QString server = IniFunct::MainTable.Maker.WebServer;
                if (!server.isEmpty())
                    IniFunct::ShellOpen(server + QStringLiteral("/online-szamla-teszt-regisztralasanak-modja-a-nav-oldalan/"));
            }));
    orow->addWidget(help);
    ol->addLayout(orow);
    v->addWidget(Panel_online);
    v->addStretch();
    return page;
}

QWidget* TAlapForm::buildConnection()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CheckBox_Readonly = new QCheckBox(QStringLiteral("írásvédett"), page);
    CheckBox_Readonly->setObjectName(QStringLiteral("CheckBox_Readonly"));
    form->addRow(CheckBox_Readonly);
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label) {
        e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::textChanged, this, [this] { setChanged(true); });
        form->addRow(label, e);
    };
    edit(Edit_host, "Edit_host", QStringLiteral("Szerver (Host):"));
    edit(Edit_database, "Edit_database", QStringLiteral("Adatbázis (Database):"));
    // Filled from a fixed list. A stored protocol that is not in it shows as no selection, and
    // collect then keeps the stored one.
    ComboBox_protocol = choiceCombo("ComboBox_protocol", {QStringLiteral("postgresql"), QStringLiteral("postgresql-7"),
                                                          QStringLiteral("postgresql-8"), QStringLiteral("postgresql-9")});
    form->addRow(QStringLiteral("Kommunikációs protokol (Protocol):"), ComboBox_protocol);
    edit(Edit_user, "Edit_user", QStringLiteral("Felhasználó (User ID):"));
    edit(Edit_password, "Edit_password", QStringLiteral("Jelszó (Password):"));
    Edit_password->setEchoMode(QLineEdit::Password);
    auto* portRow = new QHBoxLayout;
    Edit_port = new QLineEdit(page);
    Edit_port->setObjectName(QStringLiteral("Edit_port"));
    connect(Edit_port, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    portRow->addWidget(Edit_port, 1);
    BitBtn_port = new QPushButton(QStringLiteral("Alapértelmezett"), page);
    BitBtn_port->setObjectName(QStringLiteral("BitBtn_port"));
    BitBtn_port->setAutoDefault(false);
    // Setting the text raises textChanged, so restoring the default port counts as an edit like
    // typing it.
    connect(BitBtn_port, &QPushButton::clicked, this, [this] { Edit_port->setText(QStringLiteral("5432")); });
    portRow->addWidget(BitBtn_port);
    form->addRow(QStringLiteral("Port:"), portRow);
    // The lock only disables the fields; their texts stay readable, and collect takes them either
    // way. Ticking the box is not an edit, so it does not enable saving.
    connect(CheckBox_Readonly, &QCheckBox::toggled, this, [this](bool locked) {
        for (QWidget* w : std::initializer_list<QWidget*>{Edit_host, Edit_database, ComboBox_protocol, Edit_user,
                                                          Edit_port, BitBtn_port, Edit_password})
            w->setEnabled(!locked);
    });
    return page;
}

QWidget* TAlapForm::buildTemplates()
{
    TreeMatrix = new QTreeWidget;
    TreeMatrix->setObjectName(QStringLiteral("TreeMatrix"));
    TreeMatrix->setHeaderHidden(true);
    auto* top = new QTreeWidgetItem(TreeMatrix, {QStringLiteral("Bizonylatok")});
    auto* matrix = new QTreeWidgetItem(top, {QStringLiteral("MÁTRIX nyomtatós formátum")});
    (new QTreeWidgetItem(matrix, {QStringLiteral("Számla (MÁTRIX)")}))->setData(0, Qt::UserRole, QStringLiteral("szamla_matrix.fr3"));
    (new QTreeWidgetItem(matrix, {QStringLiteral("Szállító (MÁTRIX)")}))
        ->setData(0, Qt::UserRole, QStringLiteral("szallito_matrix.fr3"));
    TreeMatrix->expandAll();
    connect(TreeMatrix, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { platform::ui::runAction([this, item] { openTemplate(item); }); });
    return TreeMatrix;
}

// Prepares the window each time it is shown. The order matters: the printer lists are filled
// first, then MainTable is prepared, and only then does ReadFromDisk select the stored values in
// those lists.
void TAlapForm::FormShow()
{
    PageControl->setCurrentIndex(0);
    // Each opening starts with the connection fields locked, whatever state the box was left in.
    CheckBox_Readonly->setChecked(true);
    // Clearing and refilling the lists moves their index and would otherwise mark the window as
    // changed.
    m_loading = true;
    QStringList printers;
    // The printer list comes from an optional callback. When it is not set the lists start empty,
    // and setPrinter still adds the stored names.
    if (const auto& names = dmwindows::windows().printerNames) printers = names();
    for (QComboBox* cb : findChildren<QComboBox*>()) {
        if (!cb->objectName().startsWith(QLatin1String("ComboBoxPrinter")) && cb != ComboBoxKomissioPrinter) continue;
        // The invoice format field shares the name prefix but holds fixed choices, which clear()
        // would delete.
        if (cb == ComboBoxPrinterSzamlaFormat) continue;
        cb->clear();
        cb->addItems(printers);
    }
    // These defaults stay in force when the setup table has no row: no matrix features and format
    // "0".
    int matrix = 0;
    QString format = QStringLiteral("0");
    platform::ui::runAction([&] {
        TZQuery* q = layoutsOf(m_dm)._setup_mainSQL();
        // An already open query is refreshed, so settings changed since it was opened are seen.
        if (q->isActive()) q->refresh();
        else q->open();
        if (!q->isEmpty()) {
            matrix = q->fieldByName(QStringLiteral("matrix_nyomtatvany_hasznalata")).asInteger();
            format = QString::number(q->fieldByName(QStringLiteral("szamla_bizonylat_formatum")).asInteger());
        }
    });
    m_loading = false;
    PageControl->setTabVisible(3, matrix == 1);
    CheckBox_MATRIX_PrinterSzamla->setVisible(matrix == 1);
    CheckBox_MATRIX_PrinterSzallito->setVisible(matrix == 1);
    // Must come before ReadFromDisk, which reads the same MainTable and can show only the formats
    // "1" and "3".
    settings::munkaallomasElokeszites(IniFunct::MainTable, format);
    ReadFromDisk();
    m_restart = false;

    // Starts as false, so the sender's panel stays hidden unless the query confirms the right.
    bool superuser = false;
    platform::ui::runAction([&] {
        superuser = settings::isSuperuser(mainConnectionOf(m_dm), IniFunct::MainTable.UserId);
        Label_online->setText(settings::navTechnikaiFelhasznaloMegadva(mainConnectionOf(m_dm))
                                  ? QStringLiteral("Megadott technikai felhasználó.")
                                  : QStringLiteral("Hiányzó NAV kapcsolódási adatok, regisztráljon a NavOnlineSzámla "
                                                   "felületen !"));
    });
    Panel_online->setVisible(superuser);
    const QFileInfo sender(settings::onlineSzamlaProgram());
    // Both the autostart switch and the manual start need a program file that exists and may be
    // executed; without it the panel is still shown to administrators, but its buttons are
    // disabled.
    const bool runnable = sender.isFile() && sender.isExecutable();
    SpeedButton_online_ON->setEnabled(runnable);
    SpeedButton_online_OFF->setEnabled(runnable);
    onlineszamla->setEnabled(runnable);
    SpeedButton_online_kezi->setEnabled(runnable);
    showAutostart();
    if (superuser) m_timer->start();
}

void TAlapForm::setPrinter(QComboBox* combo, const QString& printer)
{
    int i = combo->findText(printer);
    // A stored printer missing from the list is added, so that opening and saving does not lose
    // it. An empty name normally finds nothing, leaving index -1 and a blank field, which collect
    // reads back as empty.
    if (i < 0 && !printer.isEmpty()) {
        combo->addItem(printer);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

// Despite its name it reads no ini file: the values come from IniFunct::MainTable in memory, the
// template's name and the look columns from the database. It serves opening, undo and the refresh
// after saving, so each setting written by collect needs its counterpart here.
void TAlapForm::ReadFromDisk()
{
    m_loading = true;
    const IniFunct::TMainTable& t = IniFunct::MainTable;
    setPrinter(ComboBoxPrinter, t.Printer);
    setPrinter(ComboBoxKomissioPrinter, t.PrinterKomissio);
    setPrinter(ComboBoxPrinterNyugta, t.PrinterNyugta);
    setPrinter(ComboBoxPrinterPDF, t.PrinterPDF);
    setPrinter(ComboBoxPrinterCimke, t.PrinterCimke);
    setPrinter(ComboBoxPrinterBoritek, t.PrinterBoritek);
    const QString szamla[5] = {t.PrinterSzamla1, t.PrinterSzamla2, t.PrinterSzamla3, t.PrinterSzamla4, t.PrinterSzamla5};
    const QString szall[5] = {t.PrinterSzallito1, t.PrinterSzallito2, t.PrinterSzallito3, t.PrinterSzallito4,
                              t.PrinterSzallito5};
    // The copies are compared with the first one: printers A, A, B, A, A make the flag false, and
    // the main field then shows the "varying" text.
    bool szamlaEqual = true, szallEqual = true;
    for (int i = 0; i < 5; ++i) {
        setPrinter(ComboBoxPrinterSzamlaN[i], szamla[i]);
        setPrinter(ComboBoxPrinterSzallitoN[i], szall[i]);
        szamlaEqual = szamlaEqual && szamla[i] == szamla[0];
        szallEqual = szallEqual && szall[i] == szall[0];
    }
    // Copies on different printers: the field says so and the panel is open.
    ComboBoxPrinterSzamla->setEditable(false);
    // In the varying case setPrinter adds the text to the list as an item, and it stays there.
    // That is why mainPrinterChanged has to recognise it when the user picks it.
    if (szamlaEqual) setPrinter(ComboBoxPrinterSzamla, t.PrinterSzamla);
    else setPrinter(ComboBoxPrinterSzamla, settings::valtozoNyomtatoText());
    if (szallEqual) setPrinter(ComboBoxPrinterSzallito, t.PrinterSzallito);
    else setPrinter(ComboBoxPrinterSzallito, settings::valtozoNyomtatoText());
    setCopiesPanel(PanelSzamlaPeldanyok, !szamlaEqual);
    setCopiesPanel(PanelSzallitoPeldanyok, !szallEqual);
    // Code "1" selects the first format and "3" the second. Any other code selects nothing, and
    // collect then leaves the stored code alone.
    ComboBoxPrinterSzamlaFormat->setCurrentIndex(t.PrinterSzamlaFormat == QLatin1String("1")   ? 0
                                                 : t.PrinterSzamlaFormat == QLatin1String("3") ? 1
                                                                                                : -1);
    CheckBox_MATRIX_PrinterSzamla->setChecked(t.PrinterSzamla_MATRIX == QLatin1String("1"));
    CheckBox_MATRIX_PrinterSzallito->setChecked(t.PrinterSzallito_MATRIX == QLatin1String("1"));
    // Stored values count from 1. A stored 0 gives index -1, shown as no choice, and collect turns
    // that back into 0.
    RadioGroupBoritekHelye->setCurrentIndex(t.BoritekHelye - 1);
    RadioGroupBoritekTalca->setCurrentIndex(t.BoritekTalca - 1);
    CheckBox_bizprint->setChecked(t.BizPrint == 1);
    m_colourForms = t.Nyomtatvany_sorkiemeles;
    m_colourDocuments = t.Bizonylat_sorkiemeles;
    showColour(Shape_sorkiemeles, m_colourForms);
    showColour(Shape_sorkiemeles_bizonylaton, m_colourDocuments);
    // A stored value other than 1 is shown as "no", and the next saving writes it as 0.
    ComboBox_komissio_forditas_automatikusan->setCurrentIndex(t.komissio_forditas_automatikusan == 1 ? 1 : 0);
    ComboBox_ping->setCurrentIndex(t.folyamatos_ping == 1 ? 1 : 0);
    ComboBoxCimke_aut_nyomtatas->setCurrentIndex(t.cimke_aut_nyomtatas == 1 ? 1 : 0);
    SpinEdit_komissiopolckezelesraktar->setValue(t.komissiopolckezelesraktar);
    m_labelTemplate = t.autnyomtatottcimkesablonkod;
    // The record holds only the template's code; the name is looked up for the field and kept for
    // the audit line of the next saving.
    platform::ui::runAction([this] { m_labelTemplateName = settings::cimkeSablonNev(mainConnectionOf(m_dm), m_labelTemplate); });
    Edit_raktar_kod->setText(m_labelTemplateName);
    Edit_abev_inditofajl->setText(t.abev_inditofajl);
    Edit_abev_import_konyvtar->setText(t.abev_import_konyvtar);
    const auto& s = t.specialis_kiegeszitesek;
    Edit_tetel_kereses_sor2->setText(s.tetel_kereses_sor2);
    Edit_GLS_import_konyvtar->setText(s.GLS_import_konyvtar);
    Edit_Posta_import_konyvtar->setText(s.MPL_import_konyvtar);
    Edit_expressone_import_konyvtar->setText(s.expressone_import_konyvtar);
    Edit_szamla_archivalas->setText(s.szamla_archivalas);
    Edit_host->setText(t.Host);
    Edit_database->setText(t.Database);
    ComboBox_protocol->setCurrentIndex(ComboBox_protocol->findText(t.Protocol));
    Edit_user->setText(t.User);
    Edit_password->setText(t.Password);
    Edit_port->setText(t.Port);

    platform::ui::runAction([this] { m_look = settings::kinezetOlvas(mainConnectionOf(m_dm), IniFunct::MainTable.UserId); });
    // Drops the look changes not yet saved, so that undo covers them as well as the record's
    // fields.
    m_lookChanged.clear();
    for (auto it = m_lookCombos.cbegin(); it != m_lookCombos.cend(); ++it) {
        const QVariant v = m_look.value(it.key());
        // The colour scheme goes back from 1-based to an index: 3 selects index 2, and a missing
        // value reads as 0 and selects nothing. The others are found by their text, and one
        // outside the choices also leaves the field blank.
        it.value()->setCurrentIndex(it.key() == QLatin1String("color_main") ? v.toInt() - 1 : it.value()->findText(v.toString()));
    }
    m_colourOwnStock = m_look.value(QStringLiteral("color_sajat_bolt_keszlet")).toInt();
    showColour(Shape_color_sajat_bolt_keszlet, m_colourOwnStock);
    // The flag has to be cleared first, because setChanged returns at once while it is set.
    m_loading = false;
    setChanged(false);
}

IniFunct::TMainTable TAlapForm::collect() const
{
    // Starts from a copy of MainTable, so settings that this window does not show keep their
    // values, and MainTable itself is not touched by collecting.
    IniFunct::TMainTable t = IniFunct::MainTable;
    t.Printer = ComboBoxPrinter->currentText();
    t.PrinterKomissio = ComboBoxKomissioPrinter->currentText();
    t.PrinterNyugta = ComboBoxPrinterNyugta->currentText();
    t.PrinterPDF = ComboBoxPrinterPDF->currentText();
    t.PrinterCimke = ComboBoxPrinterCimke->currentText();
    t.PrinterBoritek = ComboBoxPrinterBoritek->currentText();
    // This and the next field may hold the "varying" text here; munkaallomasAlkalmaz replaces it
    // with the first copy's printer.
    t.PrinterSzamla = ComboBoxPrinterSzamla->currentText();
    t.PrinterSzallito = ComboBoxPrinterSzallito->currentText();
    QString* szamla[5] = {&t.PrinterSzamla1, &t.PrinterSzamla2, &t.PrinterSzamla3, &t.PrinterSzamla4, &t.PrinterSzamla5};
    QString* szall[5] = {&t.PrinterSzallito1, &t.PrinterSzallito2, &t.PrinterSzallito3, &t.PrinterSzallito4,
                         &t.PrinterSzallito5};
    for (int i = 0; i < 5; ++i) {
        *szamla[i] = ComboBoxPrinterSzamlaN[i]->currentText();
        *szall[i] = ComboBoxPrinterSzallitoN[i]->currentText();
    }
    // With no format selected the code from MainTable stays, which keeps a code the list does not
    // know.
    const int format = ComboBoxPrinterSzamlaFormat->currentIndex();
    if (format >= 0) t.PrinterSzamlaFormat = format == 0 ? QStringLiteral("1") : QStringLiteral("3");
    t.PrinterSzamla_MATRIX = CheckBox_MATRIX_PrinterSzamla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    t.PrinterSzallito_MATRIX = CheckBox_MATRIX_PrinterSzallito->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    t.BoritekHelye = RadioGroupBoritekHelye->currentIndex() + 1;
    t.BoritekTalca = RadioGroupBoritekTalca->currentIndex() + 1;
    t.BizPrint = CheckBox_bizprint->isChecked() ? 1 : 0;
    // The colours come from the members, since the buttons only display them.
    t.Nyomtatvany_sorkiemeles = m_colourForms;
    t.Bizonylat_sorkiemeles = m_colourDocuments;
    t.komissio_forditas_automatikusan = ComboBox_komissio_forditas_automatikusan->currentIndex();
    t.folyamatos_ping = ComboBox_ping->currentIndex();
    t.cimke_aut_nyomtatas = ComboBoxCimke_aut_nyomtatas->currentIndex();
    t.komissiopolckezelesraktar = SpinEdit_komissiopolckezelesraktar->value();
    t.autnyomtatottcimkesablonkod = m_labelTemplate;
    t.abev_inditofajl = Edit_abev_inditofajl->text();
    t.abev_import_konyvtar = Edit_abev_import_konyvtar->text();
    auto& s = t.specialis_kiegeszitesek;
    s.tetel_kereses_sor2 = Edit_tetel_kereses_sor2->text();
    s.GLS_import_konyvtar = Edit_GLS_import_konyvtar->text();
    s.MPL_import_konyvtar = Edit_Posta_import_konyvtar->text();
    s.expressone_import_konyvtar = Edit_expressone_import_konyvtar->text();
    s.szamla_archivalas = Edit_szamla_archivalas->text();
    t.Host = Edit_host->text();
    t.Database = Edit_database->text();
    if (ComboBox_protocol->currentIndex() >= 0) t.Protocol = ComboBox_protocol->currentText();
    t.User = Edit_user->text();
    t.Password = Edit_password->text();
    t.Port = Edit_port->text();
    return t;
}

// Saves in two parts: first the look columns into the user's database row, then the record into
// the ini files. The pending look changes are cleared right after their own saving, so an error in
// the second part does not make the next attempt write them again.
void TAlapForm::MentesExecute()
{
    if (!m_lookChanged.isEmpty()) {
        settings::kinezetMentes(mainConnectionOf(m_dm), IniFunct::MainTable.UserId, m_lookChanged);
        m_lookChanged.clear();
        // The open setup query still holds the old look; refreshing it gives its readers the saved
        // values.
        if (TZQuery* q = layoutsOf(m_dm)._setupSQL(); q && q->isActive()) q->refresh();
    }
    const settings::MunkaallomasValtozas v = settings::munkaallomasMentes(m_dm, collect(), m_labelTemplateName);
    // Only ever set here, not cleared, so a later saving that leaves the connection alone does not
    // cancel the restart already needed. closeEvent acts on it.
    if (v.ujrainditas) m_restart = true;
    // Shows what was really stored, which can differ from what was typed, and resets the open or
    // closed state of the copies panels.
    ReadFromDisk();
    setChanged(false);
    IniFunct::SetFormAppearance(m_dm, this);
    // The new look is applied to the main window at once as well, when this window has a parent.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) IniFunct::SetFormAppearance(m_dm, main);
}

void TAlapForm::VisszavonasExecute()
{
    ReadFromDisk();
    setChanged(false);
}

// The single switch for the edited state. During loading it does nothing, not even for `false`, so
// callers must clear m_loading first. Exit is disabled while there are edits; closing the window
// by other means is still possible and leads to the question in closeEvent.
void TAlapForm::setChanged(bool on)
{
    if (m_loading) return;
    m_changed = on;
    Mentes->setEnabled(on);
    Visszavonas->setEnabled(on);
    Kilepes->setEnabled(!on);
}

void TAlapForm::mainPrinterChanged(QComboBox* main, QComboBox* const* copies)
{
    // The "varying" line is no printer: choosing it leaves the copies alone.
    if (main->currentText() == settings::valtozoNyomtatoText()) return;
    // The copies are filled under m_loading and the edit is marked once at the end. All five get
    // the same printer, so differences chosen earlier are overwritten.
    m_loading = true;
    for (int i = 0; i < 5; ++i) setPrinter(copies[i], main->currentText());
    m_loading = false;
    setChanged(true);
}

void TAlapForm::copiesChanged(QComboBox* main, QComboBox* const* copies)
{
    m_loading = true;
    bool equal = true;
    // Four comparisons with the first copy are enough: if each equals it, all five are equal.
    for (int i = 1; i < 5; ++i) equal = equal && copies[i]->currentText() == copies[0]->currentText();
    // Shown only: the saving keeps the first copy's printer in the field.
    setPrinter(main, equal ? copies[0]->currentText() : settings::valtozoNyomtatoText());
    m_loading = false;
    setChanged(true);
}

void TAlapForm::setCopiesPanel(QWidget* panel, bool open)
{
    // The maximum height also records the state that the arrow button reads, so it must be set
    // together with the visibility. Hiding the panel alone would make the next click close it
    // again.
    panel->setMaximumHeight(open ? QWIDGETSIZE_MAX : alap_form::kCollapsed);
    panel->setMinimumHeight(open ? alap_form::kExpanded : 0);
    panel->setVisible(open);
    // The arrow is found by the object name it got in buildPrinters; renaming it there without
    // changing this line would leave the arrow's sign unchanged.
    if (auto* arrow = findChild<QPushButton*>((panel == PanelSzamlaPeldanyok ? QStringLiteral("ComboBoxPrinterSzamla")
                                                                             : QStringLiteral("ComboBoxPrinterSzallito"))
                                              + QStringLiteral("Arrow")))
        arrow->setText(open ? QStringLiteral("▲") : QStringLiteral("▼"));
}

void TAlapForm::showColour(QPushButton* shape, int colour)
{
    // The stored number is turned into the usual colour name: 33023 gives "#ff8000". The tooltip
    // shows the number itself.
    shape->setStyleSheet(QStringLiteral("background-color: %1").arg(alap_form::toQColor(colour).name()));
    shape->setToolTip(QString::number(colour));
}

void TAlapForm::pickColour(QPushButton* shape, int& colour, bool lightOnly)
{
    const QColor c = chooseColour(alap_form::toQColor(colour));
    // Cancelling the dialog returns an invalid colour, and the present one stays.
    if (!c.isValid()) return;
    const int value = alap_form::fromQColor(c);
    // Judged before `colour` is written, so a refused colour changes neither the member nor the
    // button.
    if (lightOnly && !settings::hatterSzinMegfelelo(value)) {
        platform::ui::showMessage(settings::hatterSzinHibaText());
        return;
    }
    colour = value;
    showColour(shape, value);
    // The own-stock colour is a look column and must be put among the pending look changes; the
    // other two are read from their members by collect, so marking the edit is enough.
    if (shape == Shape_color_sajat_bolt_keszlet) lookChanged(QStringLiteral("color_sajat_bolt_keszlet"), value);
    else setChanged(true);
}

void TAlapForm::lookChanged(const QString& column, const QVariant& value)
{
    if (m_loading) return;
    // A second change of the same column replaces the first, so saving writes the last choice
    // only.
    m_lookChanged.insert(column, value);
    setChanged(true);
}

void TAlapForm::pickLabelTemplate()
{
    // The picker is opened with the present code. Leaving it without a choice changes nothing.
    const pick::PickResult r = printing::labels::CimkePicker::pick({m_labelTemplate, {}});
    if (!r.picked()) return;
    m_labelTemplate = r.KivalasztottKod.toInt();
    m_labelTemplateName = settings::cimkeSablonNev(mainConnectionOf(m_dm), m_labelTemplate);
    Edit_raktar_kod->setText(m_labelTemplateName);
    setChanged(true);
}

void TAlapForm::showAutostart()
{
    // The entry's name is built from the host and database in MainTable, not from the edit fields,
    // so unsaved connection edits do not affect which entry is shown.
    const QString name = settings::onlineSzamlaAutostartNev(IniFunct::MainTable.Host, IniFunct::MainTable.Database);
    const bool on = !IniFunct::GetAutostartEntry(name).isEmpty();
    SpeedButton_online_ON->setChecked(on);
    SpeedButton_online_OFF->setChecked(!on);
    // The captions change with the state: the checked button says what happens now, the other what
    // a click would do.
    SpeedButton_online_ON->setText(on ? QStringLiteral("FUTTATJA") : QStringLiteral("FUTTASSA"));
    SpeedButton_online_OFF->setText(on ? QStringLiteral("NE FUTTASSA") : QStringLiteral("NEM FUTTATJA"));
}

void TAlapForm::autostart(bool on)
{
    const bool present = settings::onlineSzamlaAutostart(mainConnectionOf(m_dm), IniFunct::MainTable.UserId, on);
    showAutostart();
    // Success is judged by the entry's presence afterwards: switching on must leave one, switching
    // off none. The buttons already show the real state when the message appears.
    if (present != on)
        platform::ui::showMessage(QStringLiteral("A program nem tudta az OnlineSzámla alrendszer automatikus indítását ")
                                  + (on ? QStringLiteral("beállítani.") : QStringLiteral("törölni."))
                                  + QStringLiteral("\rAz automatikus indítás mappája nem írható!"));
}

void TAlapForm::startSender()
{
    // Checked again at the click, because the file may have gone since FormShow enabled the
    // button.
    const QFileInfo sender(settings::onlineSzamlaProgram());
    if (!sender.isFile() || !sender.isExecutable()) return;
    // A sender that is already running is not started a second time; the button's caption tells
    // the user that it runs.
    if (IniFunct::CountRunningProcesses(QStringLiteral("OnlineSzamla")) > 0) return;
    if (IniFunct::RunProcessHere(sender.absoluteFilePath(), {}, false) < 0)
        platform::ui::showMessage(QStringLiteral("Indítás hiba."));
}

void TAlapForm::openTemplate(QTreeWidgetItem* item)
{
    const QString file = item->data(0, Qt::UserRole).toString();
    if (file.isEmpty()) return;
    const QString path = IniFunct::DataDir() + QStringLiteral("FRX/") + file;
    // The folder is made first, as opening a file for writing does not create missing folders.
    QDir().mkpath(IniFunct::DataDir() + QStringLiteral("FRX"));
    // A missing template is created as an empty file so that there is something to open; an
    // existing one is never overwritten.
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.close();
    }
    IniFunct::ShellOpen(path);
}

void TAlapForm::closeEvent(QCloseEvent* e)
{
    if (m_changed) {
        // Refusing keeps the window open with all edits still in place.
        if (!platform::ui::confirm(alap_form::kCloseText, alap_form::kBusy)) {
            e->ignore();
            return;
        }
        // The edits are given up without restoring the fields, because FormShow reads everything
        // again at the next opening.
        setChanged(false);
    }
    m_timer->stop();
    LumaroForm::closeEvent(e);
    // The base class may still refuse the closing, and then the program must not be ended.
    if (!e->isAccepted()) return;
    if (m_restart) {
        // Cleared before the message and the exit, so a further close event does not repeat them.
        m_restart = false;
        platform::ui::showMessage(alap_form::kRestartText);
        if (endProgram) endProgram();
    }
}
