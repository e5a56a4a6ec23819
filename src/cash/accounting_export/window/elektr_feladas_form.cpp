/*
 * Lays out the export window and turns its state into the ExportSettings an AccountingExport run
 * works from. The constructor creates the widgets; FormShow() then loads what comes from the
 * database: the firm's code, the payment-method lines and the special methods. m_kodok runs
 * parallel to the lines of the payment-method list, so the two have to be filled and cleared
 * together. CreateExecute() takes one snapshot through Settings() before it opens a dialog, lets
 * the index of the current tab pick the format, and reports the outcome in a closing message.
 * While the run holds the main thread, FormProgress keeps the shared progress window painted.
 */
#include "cash/accounting_export/window/elektr_feladas_form.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/temp_folder.h"
#include "data/windows/action_bar.h"
#include "data/z_query.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/file_dialogs.h"

namespace cash {

namespace {

// The program's progress window, served after every record so that it
// repaints while the run keeps the main thread.
class FormProgress : public ExportProgress {
public:
    void start(const QString& heading, int count) override
    {
        TProgress_Form& f = Progress_Form();
        f.SetHeading(heading);
        f.DuckInit(count);
        f.show();
        // The run never returns to the main event loop, so pending paint events are served here.
        // User input is left out: a click or key press handled in the middle of a run could start
        // a second export or close this window. Qt keeps such events queued and delivers them
        // after the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void step(int position) override
    {
        Progress_Form().DuckRepaint(position);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The window is only hidden, since Progress_Form() hands out a shared one that the next
    // start() shows again.
    void finish() override { Progress_Form().hide(); }
};

// Asks for a target name and completes it: "march" with the suffix "ZIP" becomes "march.ZIP",
// while "march.zip" stays as typed because it already has a suffix. A cancelled dialog gives an
// empty name, which must stay empty, as the callers take it for a cancel; hence the test before
// the suffix is added.
QString askFile(QWidget* parent, const QString& filter, const QString& suffix, QFileDialog::Options options)
{
    QString name = platform::ui::saveFileName(parent, QStringLiteral("Főkönyvi feladás"), QString(), filter, {}, options);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += u'.' + suffix;
    return name;
}

// Creates a check box with its start state. The object name repeats the member's name, which lets
// findChild() and style sheets address the box.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool on)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
}

} // namespace

// Creates every widget with its start value and touches no payment method or firm code yet; those
// wait for FormShow(). The two save dialogs are stored as replaceable functions, so a caller can
// supply a target name without opening a dialog.
Telektr_feladasForm::Telektr_feladasForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("elektr_feladasForm"));
    setWindowTitle(QStringLiteral("Elektronikus főkönyvi feladás"));
    // The archive's dialog asks before it replaces a file; the table's copy
    // asks through the export itself.
    SaveDialog1 = [this] {
        return askFile(this, QStringLiteral("Zip fájlok (*.ZIP *.zip)"), QStringLiteral("ZIP"), {});
    };
    SaveDialog2 = [this] {
        return askFile(this, QStringLiteral("Visual Foxpro fájl (*.DBF *.dbf)"), QStringLiteral("DBF"),
                       QFileDialog::DontConfirmOverwrite);
    };

    auto* root = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), this));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        dates->addWidget(d);
    }
    RadioButton_szamlakelte = new QRadioButton(QStringLiteral("Bizonylat kelte"), this);
    RadioButton_szamlakelte->setObjectName(QStringLiteral("RadioButton_szamlakelte"));
    RadioButton_teljdatum = new QRadioButton(QStringLiteral("Teljesítés dátuma"), this);
    RadioButton_teljdatum->setObjectName(QStringLiteral("RadioButton_teljdatum"));
    RadioButton_fizhat = new QRadioButton(QStringLiteral("Fizetési határideje"), this);
    RadioButton_fizhat->setObjectName(QStringLiteral("RadioButton_fizhat"));
    // Qt makes radio buttons with the same parent exclude each other. These three are children of
    // the window and the two owner buttons below are children of their group box, so choosing in
    // one set leaves the other alone. Settings() relies on exactly one of the three being checked.
    RadioButton_teljdatum->setChecked(true);
    for (QRadioButton* r : {RadioButton_szamlakelte, RadioButton_teljdatum, RadioButton_fizhat}) dates->addWidget(r);
    dates->addStretch(1);
    root->addLayout(dates);

    auto* boxes = new QGridLayout;
    CheckBox_sztorno = checkBox(this, "CheckBox_sztorno", QStringLiteral("Sztornózó bizonylatok a feladásban"), false);
    CheckBox_sztornozo = checkBox(this, "CheckBox_sztornozo", QStringLiteral("Sztornózott bizonylatok a feladásban"), false);
    CheckBox_szallitoi_szamlak
        = checkBox(this, "CheckBox_szallitoi_szamlak", QStringLiteral("Szállítói számlák a feladásban"), false);
    CheckBox_vevoi_szamlak = checkBox(this, "CheckBox_vevoi_szamlak", QStringLiteral("Vevői számlák a feladásban"), true);
    CheckBox_elolegszamlak
        = checkBox(this, "CheckBox_elolegszamlak", QStringLiteral("Előleg számlák a feladásban"), false);
    CheckBox_felvasarlasi_jegyek = checkBox(this, "CheckBox_felvasarlasi_jegyek",
                                            QStringLiteral("Felvásárlási jegyek a feladásban"), false);
    CheckBox_export = checkBox(this, "CheckBox_export", QStringLiteral("Export számlák a feladásban"), false);
    CheckBox_szallitoi_partnerek = checkBox(this, "CheckBox_szallitoi_partnerek",
                                            QStringLiteral("Beszállító partnerek a feladásban"), true);
    CheckBox_vevoi_partnerek
        = checkBox(this, "CheckBox_vevoi_partnerek", QStringLiteral("Vevő partnerek a feladásban"), true);
    const QList<QCheckBox*> left{CheckBox_sztorno, CheckBox_sztornozo, CheckBox_szallitoi_szamlak,
                                 CheckBox_vevoi_szamlak, CheckBox_elolegszamlak};
    const QList<QCheckBox*> right{CheckBox_felvasarlasi_jegyek, CheckBox_export, CheckBox_szallitoi_partnerek,
                                  CheckBox_vevoi_partnerek};
    for (int i = 0; i < left.size(); ++i) boxes->addWidget(left[i], i, 0);
    for (int i = 0; i < right.size(); ++i) boxes->addWidget(right[i], i, 1);
    auto* methods = new QGroupBox(QStringLiteral(" Feladásban részvevő fizetésmódú bizonylatok "), this);
    auto* methodsLayout = new QVBoxLayout(methods);
    CheckListBox_fizetesmod_kod = new QListWidget(methods);
    CheckListBox_fizetesmod_kod->setObjectName(QStringLiteral("CheckListBox_fizetesmod_kod"));
    methodsLayout->addWidget(CheckListBox_fizetesmod_kod);
    // Spans five rows, the height of the left column, so the list stands beside all the check
    // boxes.
    boxes->addWidget(methods, 0, 2, 5, 1);
    root->addLayout(boxes);

    auto* owner = new QGroupBox(QStringLiteral("A számla Szvt. Tv. szerinti teljesítésének dátuma:"), this);
    owner->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto* ownerLayout = new QVBoxLayout(owner);
    DBRadioGroup1 = new QButtonGroup(owner);
    // The button ids double as the stored values of szvt_tv_szerinti_telj: 0 for the fulfilment
    // date, 1 for the issue date. bindOwner() maps the same pair, so the captions must keep this
    // order.
    int id = 0;
    for (const QString& caption : {QStringLiteral("Teljesítés dátuma (kettős könyvvitel)"),
                                   QStringLiteral("Számla kelte (pénzforgalmi szemléletben)")}) {
        auto* b = new QRadioButton(caption, owner);
        DBRadioGroup1->addButton(b, id++);
        ownerLayout->addWidget(b);
    }
    root->addWidget(owner);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* tab1 = new QWidget(PageControl1);
    tab1->setObjectName(QStringLiteral("TabSheet1"));
    auto* form1 = new QFormLayout(tab1);
    Edit_tensoftkod = new QLineEdit(tab1);
    Edit_tensoftkod->setObjectName(QStringLiteral("Edit_tensoftkod"));
    form1->addRow(QStringLiteral("Vállalkozás kódja a könyvviteli programban:"), Edit_tensoftkod);
    ComboBox_tensoft_tizedes = new QComboBox(tab1);
    ComboBox_tensoft_tizedes->setObjectName(QStringLiteral("ComboBox_tensoft_tizedes"));
    // The order matters: Settings() recognises the decimal point by index 1, not by the item's
    // text.
    ComboBox_tensoft_tizedes->addItems({QStringLiteral(","), QStringLiteral(".")});
    ComboBox_tensoft_tizedes->setEditable(false);
    form1->addRow(QStringLiteral("Tizedes pont:"), ComboBox_tensoft_tizedes);
    CheckBox_hosszu_partnerkod = checkBox(tab1, "CheckBox_hosszu_partnerkod", QStringLiteral("Hosszú partnerkód"), false);
    CheckBox_hosszu_partnerkod->setToolTip(
        QStringLiteral("KULSOAZON mezőben kerül átadásra\r\na partner azonosítására szolgáló kód,\r\na Tensoft leírás "
                       "alaáján ilyenkor az UKOD\r\nnem kerül kitöltésre."));
    form1->addRow(CheckBox_hosszu_partnerkod);
    // CreateExecute() switches on the tab index, so the order of the addTab() calls decides the
    // format: 0 double-entry, 1 dBase table, 2 single-entry. Moving a tab means changing that
    // switch too.
    PageControl1->addTab(tab1, QStringLiteral("TenSoft kettős (KK) könyvitel"));
    auto* tab2 = new QWidget(PageControl1);
    tab2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(tab2, QStringLiteral("RLB-60 Bt."));
    auto* tab3 = new QWidget(PageControl1);
    tab3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(tab3, QStringLiteral("TenSoft egyszeres (NAP) könyvitel"));
    auto* pageBox = new QGroupBox(QStringLiteral("Feladás formátuma (könyvelő program gyártójának neve)"), this);
    auto* pageLayout = new QVBoxLayout(pageBox);
    pageLayout->addWidget(PageControl1);
    root->addWidget(pageBox, 1);

    root->addWidget(dmwindows::feladasToolBar(this, Create, Kilepes, Segitseg, [this] { CreateExecute(); }));
    resize(900, 560);
    // Called last, when the whole widget tree is in place.
    FormCreate();
}

// Ties the two owner buttons to the field of the owner row. Without an active owner dataset
// nothing is bound, and Settings() then keeps its default of 0.
void Telektr_feladasForm::bindOwner()
{
    TZQuery* owner = ownerRowOf(m_dm);
    if (owner && owner->isActive())
        platform::ui::bindRadioGroup(DBRadioGroup1, owner, QStringLiteral("szvt_tv_szerinti_telj"), {0, 1});
}

// Reloads the database-backed choices each time it runs, so a firm code typed but not stored and
// ticks changed by hand give way to the stored values. Dates, check boxes and the chosen tab are
// left as they were.
void Telektr_feladasForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    TDM& dm = m_dm;
    Edit_tensoftkod->setText(TensoftKod(mainConnectionOf(dm)));
    CheckListBox_fizetesmod_kod->clear();
    // Cleared along with the list: codes left from an earlier showing would shift every line's
    // code.
    m_kodok.clear();
    for (const PaymentMethodLine& line : PaymentMethodLines(mainConnectionOf(dm))) {
        // Constructing the item with the list as parent already appends it and gives the list
        // ownership, so there is no addItem() and no delete.
        auto* item = new QListWidgetItem(line.nev, CheckListBox_fizetesmod_kod);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.ticked ? Qt::Checked : Qt::Unchecked);
        m_kodok << line.kod;
    }
    m_special = FindSpecialPaymentMethods(mainConnectionOf(dm));
    // The dynamic property marks that the binding step has been taken, so a later showing does not
    // bind the same buttons again. Before it is first set, property() returns an invalid variant,
    // which reads as false.
    if (!property("ownerBound").toBool()) {
        bindOwner();
        setProperty("ownerBound", true);
    }
    DateTimePicker1->setFocus();
}

// Reads the widgets without changing or storing anything, so it can be called at any time.
ExportSettings Telektr_feladasForm::Settings() const
{
    ExportSettings s;
    s.datum1 = DateTimePicker1->date();
    s.datum2 = DateTimePicker2->date();
    // The fulfilment date is the fallback, matching the button checked at start and the default in
    // ExportSettings.
    s.dateField = RadioButton_szamlakelte->isChecked() ? ExportDateField::Kelte
                  : RadioButton_fizhat->isChecked()    ? ExportDateField::FizHatarido
                                                       : ExportDateField::TeljDatum;
    s.sztorno = CheckBox_sztorno->isChecked();
    s.sztornozo = CheckBox_sztornozo->isChecked();
    s.szallitoiSzamlak = CheckBox_szallitoi_szamlak->isChecked();
    s.vevoiSzamlak = CheckBox_vevoi_szamlak->isChecked();
    s.elolegszamlak = CheckBox_elolegszamlak->isChecked();
    s.felvasarlasiJegyek = CheckBox_felvasarlasi_jegyek->isChecked();
    s.exportSzamlak = CheckBox_export->isChecked();
    s.szallitoiPartnerek = CheckBox_szallitoi_partnerek->isChecked();
    s.vevoiPartnerek = CheckBox_vevoi_partnerek->isChecked();
    // A line's position leads to its code: with codes 3, 7, 9 and the first and last lines ticked,
    // the result is 3, 9. The second bound keeps the index inside m_kodok. With nothing ticked the
    // list stays empty.
    for (int i = 0; i < CheckListBox_fizetesmod_kod->count() && i < m_kodok.size(); ++i)
        if (CheckListBox_fizetesmod_kod->item(i)->checkState() == Qt::Checked) s.fizetesmodok << m_kodok[i];
    // The owner dataset's current value, saved or not.
    TZQuery* owner = ownerRowOf(m_dm);
    // Without an open, non-empty owner dataset the value stays 0, the fulfilment date.
    if (owner && owner->isActive() && !owner->isEmpty())
        s.szvtTvSzerintiTelj = int(owner->fieldByName(QStringLiteral("szvt_tv_szerinti_telj")).asInteger());
    s.tensoftKod = Edit_tensoftkod->text();
    s.decimalPoint = ComboBox_tensoft_tizedes->currentIndex() == 1;
    s.hosszuPartnerkod = CheckBox_hosszu_partnerkod->isChecked();
    return s;
}

// Runs the export for the current tab. Cancelling a save dialog returns at once without a message;
// an exception from the checks or the run passes through to the caller and skips the closing
// message as well.
void Telektr_feladasForm::CreateExecute()
{
    const ExportSettings s = Settings();
    TDM& dm = m_dm;
    AccountingExport run(mainConnectionOf(dm), IniFunct::GetTempDir());
    FormProgress progress;
    run.setProgress(&progress);
    run.setInteractive(true);
    // The user is told where the finished files are: a run that ends
    // without a word leaves him wondering whether anything happened.
    QString done;
    switch (PageControl1->currentIndex()) {
    case 0: {
        // Checked before the dialog, so the user is not asked for a file name for choices that
        // cannot be exported. Nothing is returned here, so an exception is the only way the check
        // can stop the run.
        AccountingExport::CheckDoubleEntry(s);
        const QString archive = SaveDialog1 ? SaveDialog1() : QString();
        if (archive.isEmpty()) return;
        run.RunDoubleEntry(s, archive);
        if (QFileInfo::exists(archive)) done = archive;
        break;
    }
    case 1: {
        if (!s.vevoiSzamlak) return;
        // The table is built first and the target asked for afterwards, so cancelling at this
        // point skips only the copy.
        const QString table = run.BuildDbase(s, QDate::currentDate());
        const QString target = SaveDialog2 ? SaveDialog2() : QString();
        if (target.isEmpty()) return;
        // A false return, with no copy made, leaves `done` empty and leads to the message that no
        // file was produced.
        if (run.CopyDbase(table, target)) done = target;
        break;
    }
    case 2: {
        run.CheckSingleEntry(s);
        const QString archive = SaveDialog1 ? SaveDialog1() : QString();
        if (archive.isEmpty()) return;
        run.RunSingleEntry(s, archive);
        if (QFileInfo::exists(archive)) done = archive;
        break;
    }
    default: break;
    }
    // Reached when a run was carried through or the tab index matched no case; an empty `done`
    // selects the text saying that the given conditions produced no file.
    platform::ui::showMessage(done.isEmpty() ? QStringLiteral("A megadott feltételekkel nem készült feladás fájl.")
                                             : QStringLiteral("A feladás elkészült: %1").arg(QDir::toNativeSeparators(done)));
}

} // namespace cash
