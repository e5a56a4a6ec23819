/*
 * Drives the column choice, page setup, preparation and output of a list report. FormShow loads
 * the stored layout for ReportNumber into the widgets and ends in AlapertelmezettExecute, which
 * fills the column list and has Refresh_CrossTables link header, detail and summary controls by
 * tag. Preview, RTF and PDF go through ReportPrepare, which stores the choices, measures the
 * records and places the controls; CSV, XLS and clipboard output read the list and the data source
 * directly. The list rows hold raw pointers to header controls owned by the band, so the caller's
 * bands must stay alive while the dialog is in use.
 */
#include "printing/window/report_init_form.h"

#include <cmath>
#include <set>

#include <QtCore/QCoreApplication>
#include <QtCore/QSaveFile>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <xlsxwriter.h>

#include "platform/report/display_mask.h"
#include "platform/report/exporters.h"
#include "platform/report/text_metrics.h"
#include "printing/window/report_init_oszlop_tul_form.h"
#include "platform/widgets/file_dialogs.h"
#include "printing/szamla_tervezo.h"
#include "printing/window/text_buttons.h"

namespace printing {

using namespace tervezo;

namespace {

// Item data role under which a list row keeps the pointer to its header control.
constexpr auto kHeaderRole = Qt::UserRole + 1;
// The index in this list is what ReportPrepare stores as the page, and applyPage has its own array
// in the same order. Reordering the names would change the paper of layouts already stored.
const QStringList kPapers = {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A2")};

// Rounds to the nearest whole pixel: at 96 dpi, 10 mm is 37.8 and gives 38.
int px(double mm) { return int(std::lround(platform::report::mmToPx(mm))); }

// The fallback covers text that does not parse. This can still happen when the text was put in by
// setText, because that does not emit editingFinished and so skips the clean-up connected in the
// constructor.
double marginValue(const QLineEdit* e, double fallback)
{
    auto d = Decimal::parseHungarian(e->text());
    return d ? d->toDouble() : fallback;
}

} // namespace

// Shared by the width measurement of non-numeric columns and by the CSV, XLS and clipboard output,
// so that they all work from the same text.
QString listFieldText(const QVariant& value)
{
    return platform::report::applyDisplayMask(value, {});
}

// Builds the widgets and gives showProperties, showMessage and askExportFile their interactive
// defaults, which a caller may replace afterwards. The report and its bands are not touched here;
// they are bound later, before FormShow.
TReport_Init_Form::TReport_Init_Form(PrintSettings& settings, ReportFormats& formats, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_formats(formats), m_out(&defaultPrintOutput())
{
    setObjectName(QStringLiteral("Report_Init_Form"));
    setWindowTitle(QStringLiteral("Nyomtatást vezérlő panel"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Nyomtatásra kerülő oszlopok:"), this));
    CheckListBox_Fields = new QListWidget(this);
    CheckListBox_Fields->setObjectName(QStringLiteral("CheckListBox_Fields"));
    // Dragging a row changes the print order, since items() reads the rows from top to bottom.
    CheckListBox_Fields->setDragDropMode(QAbstractItemView::InternalMove);
    // With this policy the actions added to the list below become its context menu.
    CheckListBox_Fields->setContextMenuPolicy(Qt::ActionsContextMenu);
    left->addWidget(CheckListBox_Fields);
    layout->addLayout(left);

    auto* form = new QFormLayout;
    ComboBoxPrinter = new QComboBox(this);
    form->addRow(QStringLiteral("Nyomtató:"), ComboBoxPrinter);
    ComboBox_Meret = new QComboBox(this);
    ComboBox_Meret->addItems(kPapers);
    form->addRow(QStringLiteral("Papír:"), ComboBox_Meret);
    SpeedButton_allo = new QRadioButton(QStringLiteral("Álló"), this);
    SpeedButton_fekvo = new QRadioButton(QStringLiteral("Fekvő"), this);
    auto* orient = new QHBoxLayout;
    orient->addWidget(SpeedButton_allo);
    orient->addWidget(SpeedButton_fekvo);
    form->addRow(QString(), orient);
    SpinEditPeldany = new QSpinBox(this);
    SpinEditPeldany->setRange(1, 999);
    form->addRow(QStringLiteral("Példány:"), SpinEditPeldany);
    Edit_JM = new QLineEdit(this);
    Edit_BM = new QLineEdit(this);
    Edit_FM = new QLineEdit(this);
    Edit_AM = new QLineEdit(this);
    form->addRow(QStringLiteral("Jobb margó:"), Edit_JM);
    form->addRow(QStringLiteral("Bal margó:"), Edit_BM);
    form->addRow(QStringLiteral("Felső margó:"), Edit_FM);
    form->addRow(QStringLiteral("Alsó margó:"), Edit_AM);
    CheckBox_EmptyCol = new QCheckBox(QStringLiteral("Üres oszlopok elrejtése és oszlopok  tömörítése."), this);
    form->addRow(CheckBox_EmptyCol);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    layout->addLayout(right);

    auto action = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MindetKijelol = action("MindetKijelol", QStringLiteral("Mindet kijelöli"));
    MindetTorli = action("MindetTorli", QStringLiteral("Minden kijelölést töröl"));
    Alapertelmezett = action("Alapertelmezett", QStringLiteral("Alapértelmezett beállítás"));
    Elonezet = action("Elonezet", QStringLiteral("Képernyős előnézet"));
    Export = action("Export", QStringLiteral("Exportálás fájlba"));
    Export_clip = action("Export_clip", QStringLiteral("Exportálás vágólapra"));
    Kilepes = action("Kilepes", QStringLiteral("Kilépés"));
    Oszlop_tulajdonsagok = action("Oszlop_tulajdonsagok", QStringLiteral("Oszlop tulajdonságok"));
    CheckListBox_Fields->addActions({MindetKijelol, MindetTorli, Alapertelmezett, Oszlop_tulajdonsagok});
    connect(Oszlop_tulajdonsagok, &QAction::triggered, this, &TReport_Init_Form::Oszlop_tulajdonsagokExecute);
    showProperties = [](QDialog& d) { d.exec(); };
    addTextButtons(this, right, {Elonezet, Export, Export_clip, Kilepes});
    connect(MindetKijelol, &QAction::triggered, this, [this] {
        for (int i = 0; i < CheckListBox_Fields->count(); ++i) CheckListBox_Fields->item(i)->setCheckState(Qt::Checked);
    });
    connect(MindetTorli, &QAction::triggered, this, [this] {
        for (int i = 0; i < CheckListBox_Fields->count(); ++i) CheckListBox_Fields->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(Alapertelmezett, &QAction::triggered, this, &TReport_Init_Form::AlapertelmezettExecute);
    connect(Elonezet, &QAction::triggered, this, &TReport_Init_Form::ElonezetExecute);
    connect(Export, &QAction::triggered, this, &TReport_Init_Form::ExportExecute);
    connect(Export_clip, &QAction::triggered, this, &TReport_Init_Form::Export_clipExecute);
    connect(Kilepes, &QAction::triggered, this, &TReport_Init_Form::KilepesExecute);
    // CurrentPrinter is shared outside this dialog, so a choice in the box takes effect at once,
    // without waiting for a preview. Code that refills the box has to block its signals.
    connect(ComboBoxPrinter, &QComboBox::currentTextChanged, this, [](const QString& t) { CurrentPrinter = t; });
    // On leaving a margin field the text is normalised; what cannot be parsed becomes 0, not the
    // default margin.
    for (QLineEdit* e : {Edit_JM, Edit_BM, Edit_FM, Edit_AM})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            auto d = Decimal::parseHungarian(e->text());
            e->setText(d ? d->toString() : QStringLiteral("0"));
        });

    showMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::information(this, caption, text);
    };
    askExportFile = [this] {
        return platform::ui::saveFileName(this, QStringLiteral("Lista export"),
                                          QStringLiteral("Kérem adja meg az exportálni kívánt adat fájlnevét"),
                                          QStringLiteral("CSV Szöveg (*.CSV);;Microsoft Excel (*.XLS);;RichText (*.RTF);;Adobe Acrobat (*.PDF)"));
    };
}

// Expects Handled_Report, the bands, ReportType and ReportNumber to be set already. It overwrites
// the page settings, so a PageSet meant to override the stored layout has to come after it.
void TReport_Init_Form::FormShow()
{
    {
        // Without the blocker, clearing and refilling the box would write passing values into
        // CurrentPrinter.
        QSignalBlocker b(ComboBoxPrinter);
        ComboBoxPrinter->clear();
        ComboBoxPrinter->addItems(m_out->installedPrinters());
    }
    SpinEditPeldany->setValue(1);
    kezdoNyomtato();
    if (Handled_Report) Handled_Report->copies = 1;
    const ReportFormat& f = format();
    bool ok = false;
    // The stored page is an index into kPapers. Empty, non-numeric or out-of-range text selects
    // index 1, A4: "2" gives A5, while "7" gives A4.
    const int paper = f.page.toInt(&ok);
    ComboBox_Meret->setCurrentIndex(ok && paper >= 0 && paper < 4 ? paper : 1);
    (f.oriental == QLatin1String("1") ? SpeedButton_fekvo : SpeedButton_allo)->setChecked(true);
    // These pairs of edit and stored field must match the ones ReportPrepare writes: the text of
    // Edit_JM travels through marginLeft and that of Edit_BM through marginRight.
    Edit_JM->setText(f.marginLeft.isEmpty() ? QStringLiteral("10") : f.marginLeft);
    Edit_BM->setText(f.marginRight.isEmpty() ? QStringLiteral("10") : f.marginRight);
    Edit_FM->setText(f.marginTop.isEmpty() ? QStringLiteral("10") : f.marginTop);
    Edit_AM->setText(f.marginBottom.isEmpty() ? QStringLiteral("15") : f.marginBottom);
    CheckBox_EmptyCol->setChecked(f.emptyCol == QLatin1String("1"));
    // Comes last because it builds the column list from the same stored layout and the bound
    // bands.
    AlapertelmezettExecute();
}

// Sets the page from values given by the caller in place of the stored ones. An unknown paper name
// leaves the selected paper as it is, and any orientation other than "fekvő", in whichever case,
// means portrait.
void TReport_Init_Form::PageSet(const QString& Paper, const QString& Orientation, int Copies)
{
    const int i = int(kPapers.indexOf(Paper));
    if (i >= 0) ComboBox_Meret->setCurrentIndex(i);
    (Orientation.toUpper() == QStringLiteral("FEKVŐ") ? SpeedButton_fekvo : SpeedButton_allo)->setChecked(true);
    Edit_JM->setText(QStringLiteral("10"));
    Edit_BM->setText(QStringLiteral("10"));
    Edit_FM->setText(QStringLiteral("10"));
    Edit_AM->setText(QStringLiteral("15"));
    SpinEditPeldany->setValue(Copies);
    kezdoNyomtato();
}

void TReport_Init_Form::kezdoNyomtato()
{
    // The workstation's printer, else the system's default one; never just
    // the first queue of the list.
    CurrentPrinter = startPrinter(m_settings.Printer, m_out->installedPrinters());
    // CurrentPrinter has just been set, so the box only has to follow. If the printer is not in
    // the list, findText gives -1 and the box shows no selection; unblocked, that would replace
    // CurrentPrinter with an empty name.
    QSignalBlocker b(ComboBoxPrinter);
    ComboBoxPrinter->setCurrentIndex(ComboBoxPrinter->findText(CurrentPrinter));
}

// Appends a row at the end of the list, so the order of the calls is the initial column order.
void TReport_Init_Form::addItem(Control* header, bool checked)
{
    auto* it = new QListWidgetItem(header->caption, CheckListBox_Fields);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    it->setData(kHeaderRole, QVariant::fromValue(static_cast<void*>(header)));
}

// Reads the rows as they stand now, after any dragging and ticking. The returned items point at
// the live header controls, not at copies.
std::vector<TReport_Init_Form::Item> TReport_Init_Form::items() const
{
    std::vector<Item> out;
    for (int i = 0; i < CheckListBox_Fields->count(); ++i) {
        QListWidgetItem* it = CheckListBox_Fields->item(i);
        out.push_back({static_cast<Control*>(it->data(kHeaderRole).value<void*>()), it->checkState() == Qt::Checked});
    }
    return out;
}

// Rebuilds the list from the header band and the stored layout, dropping ticks and order not yet
// stored. It runs both from FormShow and from the action of the same name.
void TReport_Init_Form::AlapertelmezettExecute()
{
    CheckListBox_Fields->clear();
    if (!HeaderBand) return;
    std::vector<Control*> labels;
    for (const auto& c : HeaderBand->controls()) labels.push_back(c.get());
    for (size_t i = 0; i < labels.size(); ++i) {
        // The label's position in the band is its identity in a stored layout: ReportPrepare
        // writes helpContext into fieldNo, and the loop below uses it as an index into labels.
        // Inserting a label in the middle of a band therefore shifts the meaning of stored
        // layouts.
        labels[i]->helpContext = int(i);
        if (labels[i]->hint.isEmpty()) labels[i]->hint = QString::number(px(labels[i]->geometry.width()));
    }
    const ReportFormat& f = format();
    if (!f.hasColumns()) {
        for (Control* l : labels)
            if (l->cursor != -3) addItem(l, true);
    } else {
        // From here to the end of the branch `enabled` serves as a mark for "already listed";
        // ReportPrepare later sets it again to whether the column prints.
        for (Control* l : labels) l->enabled = false;
        std::vector<bool> listed(labels.size(), false);
        for (int n = 0; n < ReportFormat::entries; ++n) {
            const int pos = f.fieldNo[size_t(n)];
            // Skips unused entries (-1), positions past the end of the band, repeats and labels
            // that are never columns. With three labels and fieldNo 2, 0, 2, 5, the list gets
            // label 2, then label 0; the second 2 and the 5 are dropped, and label 1 is appended
            // below.
            if (pos < 0 || pos >= int(labels.size()) || listed[size_t(pos)] || labels[size_t(pos)]->cursor == -3) continue;
            Control* l = labels[size_t(pos)];
            // A label marked -21 comes back ticked even if it was stored unticked.
            addItem(l, f.fieldCheck[size_t(n)] || l->cursor == -21);
            l->enabled = true;
            listed[size_t(pos)] = true;
        }
        // Columns added to the window after the layout was stored.
        for (Control* l : labels)
            if (!l->enabled && l->cursor != -3) addItem(l, true);
    }
    // Grouped reports have their own detail band. The maps must be rebuilt with the list, as
    // detailOf and summaryOf answer from them.
    Refresh_CrossTables(ReportType == QLatin1String("Group") ? QRBand_Detail_G : QRBand_Detail);
}

// Maps each tag in the detail band to its header, detail and summary control. When several
// controls share a tag, the last one wins. A null band leaves the maps empty, and every lookup
// then gives null.
void TReport_Init_Form::Refresh_CrossTables(Band* band)
{
    m_headerMap.clear();
    m_detailMap.clear();
    m_summaryMap.clear();
    if (!band) return;
    for (const auto& d : band->controls()) {
        const int tag = d->tag;
        if (HeaderBand)
            for (const auto& h : HeaderBand->controls())
                if (h->tag == tag) m_headerMap[tag] = h.get();
        m_detailMap[tag] = d.get();
        // A detail column without a sum gets a null entry, which callers of summaryOf must check
        // for.
        Control* s = nullptr;
        if (SummaryBand)
            for (const auto& c : SummaryBand->controls())
                if (c->tag == tag) s = c.get();
        m_summaryMap[tag] = s;
    }
}

Control* TReport_Init_Form::detailOf(int tag) const { return m_detailMap.value(tag, nullptr); }
Control* TReport_Init_Form::summaryOf(int tag) const { return m_summaryMap.value(tag, nullptr); }

// Copies the page widgets into the report. Handled_Report must not be null; ReportPrepare checks
// that before calling.
void TReport_Init_Form::applyPage()
{
    using platform::report::PaperSize;
    platform::report::Report& r = *Handled_Report;
    static const PaperSize papers[] = {PaperSize::A3, PaperSize::A4, PaperSize::A5, PaperSize::A2};
    // The clamp keeps the index within the array, as a combo box without a selection reports -1.
    r.setPaper(papers[std::clamp(ComboBox_Meret->currentIndex(), 0, 3)]);
    r.setOrientation(SpeedButton_fekvo->isChecked() ? platform::report::Orientation::Landscape
                                                    : platform::report::Orientation::Portrait);
    r.margins.right = marginValue(Edit_JM, 10);
    r.margins.left = marginValue(Edit_BM, 10);
    r.margins.top = marginValue(Edit_FM, 10);
    r.margins.bottom = marginValue(Edit_AM, 15);
}

double TReport_Init_Form::bandWidthPx() const
{
    // One column of rows (a report printed in several columns lays its
    // columns out in the width of one).
    return platform::report::mmToPx(Handled_Report->columnWidth());
}

// Runs in a fixed order: apply the page, store the choices in the layout, measure the records,
// then place the columns and fit the other controls. When it returns false for an empty list or an
// abort, the page and the stored layout have already changed, but the controls have not been
// placed.
bool TReport_Init_Form::ReportPrepare()
{
    if (!Handled_Report) return false;
    // The remembered sizes and places are keyed by control pointer and belong to one report, so
    // they are dropped when another one is bound.
    if (m_fontsOf != Handled_Report) {
        m_baseFontSizes.clear();
        m_baseGeometry.clear();
        m_fontsOf = Handled_Report;
    }
    // Must come before the placement below, because the band width and fitPage are taken from the
    // report's paper, orientation and margins.
    applyPage();
    ReportFormat& f = format();
    f.page = QString::number(ComboBox_Meret->currentIndex());
    f.oriental = SpeedButton_allo->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    f.marginLeft = Edit_JM->text();
    f.marginRight = Edit_BM->text();
    f.marginTop = Edit_FM->text();
    f.marginBottom = Edit_AM->text();
    f.emptyCol = CheckBox_EmptyCol->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Entries beyond the current columns must read as unused, or columns from a longer earlier
    // layout would stay in it.
    f.fieldNo.fill(-1);
    const std::vector<Item> list = items();
    for (size_t i = 0; i < list.size() && i < size_t(ReportFormat::entries); ++i) {
        f.fieldNo[i] = list[i].header->helpContext;
        f.fieldCheck[i] = list[i].checked;
    }
    // Replaces the marker with the drawn width the first time. Later preparations find a positive
    // value and keep it, so the base width does not follow the geometry that the placement below
    // rewrites.
    for (const Item& it : list)
        if (it.header->cursor < 1) it.header->cursor = px(it.header->geometry.width());

    // The size limits are indexed by column tag, not by list position. 0 means no limit, which is
    // also the answer for a tag outside the table.
    auto sizeOf = [&f](const std::array<int, ReportFormat::entries>& a, int tag) {
        return tag >= 0 && tag < ReportFormat::entries ? a[size_t(tag)] : 0;
    };
    const bool emptyCol = CheckBox_EmptyCol->isChecked();
    m_widths.assign(list.size(), 0);
    std::vector<Decimal> sums(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const int mn = sizeOf(f.sizeMin, list[i].header->tag);
        // Starting width of each column. With a drawn width of 80 and no minimum, it is 0 when
        // empty columns are hidden and 80 otherwise; a minimum of 50 gives 50 in both cases. A
        // column that starts at 0 and finds no text stays at 0 and is hidden below.
        m_widths[i] = emptyCol ? mn : (mn != 0 ? mn : list[i].header->cursor);
    }

    platform::report::DataSource* src = Handled_Report->dataSource;
    m_abort = false;
    Kilepes->setText(QStringLiteral("Megszakítás"));
    // Restores the button text and the flag on each way out, including the early returns.
    struct Done {
        TReport_Init_Form* f;
        ~Done()
        {
            f->m_preparing = false;
            f->Kilepes->setText(QStringLiteral("Kilépés"));
        }
    } done{this};
    // While this is set, KilepesExecute asks for an abort where it would otherwise close the
    // dialog.
    m_preparing = true;
    if (src) src->first();
    // Beyond this check src is not null, and the measuring and summing below rely on it.
    if (!src || src->eof()) {
        showMessage(QStringLiteral("A megadott feltételeknek egyetlen tétel sem felel meg."), QStringLiteral("Üres lista"));
        return false;
    }
    for (; !src->eof(); src->next()) {
        if (m_abort) return false;
        // Lets a click on the abort button reach KilepesExecute during a long scan; the flag is
        // therefore tested again right after.
        QCoreApplication::processEvents();
        if (m_abort) return false;
        for (size_t i = 0; i < list.size(); ++i) {
            Control* d = detailOf(list[i].header->tag);
            // Columns without a data-bound detail control keep their starting width.
            if (!d || d->kind != ControlKind::DataText) continue;
            const QVariant v = src->value(d->field);
            const bool numeric = src->isNumeric(d->field);
            QString text;
            if (numeric) {
                sums[i] += platform::report::decimalOf(v);
                text = platform::report::applyDisplayMask(v, d->mask);
                // A mask may turn a value into blanks only; such a text counts as empty and must
                // not widen the column.
                if (text.trimmed().isEmpty()) text.clear();
            } else {
                text = listFieldText(v);
            }
            int w = px(platform::report::textWidthMm(text, d->font));
            // Padding is added to real text only, so that a column of empty values stays at 0 and
            // can be hidden.
            if (w != 0) w += numeric ? 10 : 5;
            if (w > m_widths[i]) m_widths[i] = w;
            const int mx = sizeOf(f.sizeMax, list[i].header->tag);
            // The maximum is applied after the growth, so among the records it also wins over a
            // larger minimum.
            if (mx != 0 && mx < m_widths[i]) m_widths[i] = mx;
        }
    }
    // A total can be wider than any record: 60 and 50 fit in two digits, their sum 110 needs
    // three. Totals of numeric columns that have a summary control are therefore measured too,
    // with the detail's mask and font.
    for (size_t i = 0; i < list.size(); ++i) {
        Control* d = detailOf(list[i].header->tag);
        Control* s = summaryOf(list[i].header->tag);
        if (!s || !d || d->kind != ControlKind::DataText || !src->isNumeric(d->field)) continue;
        const QString text = platform::report::applyDisplayMask(QVariant::fromValue(sums[i]), d->mask);
        int w = px(platform::report::textWidthMm(text, d->font));
        if (w != 0) w += 10;
        if (w > m_widths[i]) m_widths[i] = w;
    }

    const double bandWidth = bandWidthPx();
    // The ticked columns narrower, with their type, when together they are
    // wider than the page: a printed list keeps every column it was asked
    // for (the rightmost ones, Többlet of a stock count, were left off).
    double need = 0;
    // Each printed column takes its width plus a gap of 10 pixels; unticked and empty ones take no
    // room.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].checked && m_widths[i] > 0) need += m_widths[i] + 10;
    // Columns of 390 and 590 pixels need 1000 with their gaps. On a band of 800 the factor is 0.8,
    // giving widths of 312 and 472 with gaps of 8, so the second column starts at 320 and ends,
    // gap included, at exactly 800. Columns that fit are not stretched.
    const double factor = need > bandWidth && need > 0 ? bandWidth / need : 1.0;
    int x = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Control* h = list[i].header;
        // Cutting off the fraction, here and in the gap, keeps the scaled columns from adding up
        // to more than the band.
        const int w = int(m_widths[i] * factor);
        const int gap = int(10 * factor);
        const bool hidden = x + w + gap > bandWidth + 0.5 || w == 0;
        h->enabled = list[i].checked && !hidden;
        h->geometry.moveLeft(platform::report::pxToMm(x));
        h->geometry.setWidth(platform::report::pxToMm(w));
        // A column that is not printed leaves no hole; the next one takes its place.
        if (list[i].checked && !hidden) x += w + gap;
        for (Control* c : {h, detailOf(h->tag), summaryOf(h->tag)}) {
            if (!c) continue;
            // The type shrinks with the columns, from its own size each time.
            const auto base = m_baseFontSizes.try_emplace(c, c->font.pointSizeF()).first->second;
            // The first size seen is kept in m_baseFontSizes, so a 10 point font goes to 8 at a
            // factor of 0.8 and back to 10 when a later page needs no narrowing. A font sized in
            // pixels reports -1 and is left alone; 4 points is the lower limit.
            if (base > 0) c->font.setPointSizeF(std::max(4.0, base * factor));
            if (c == h) continue;
            // Detail and summary follow the header in visibility, left edge and width, which keeps
            // values and sums under their caption.
            c->enabled = h->enabled;
            c->geometry.moveLeft(h->geometry.left());
            c->geometry.setWidth(h->geometry.width());
        }
    }
    // Needs the full list, unticked columns included, to tell column controls from the rest.
    fitPage(list);
    // The preparation leaves a single copy. ElonezetExecute sets the chosen number afterwards,
    // while the RTF and PDF exports keep one.
    Handled_Report->copies = 1;
    return true;
}

// Adjusts the controls that are not part of a listed column. The first pass restores their
// original places and finds the design width; the second needs that final width, so the two loops
// cannot be merged.
void TReport_Init_Form::fitPage(const std::vector<Item>& columns)
{
    using platform::report::Band;
    using platform::report::BandKind;
    platform::report::Report& r = *Handled_Report;
    std::set<const Control*> columnControls;
    for (const Item& it : columns)
        for (Control* c : {it.header, detailOf(it.header->tag), summaryOf(it.header->tag)})
            if (c) columnControls.insert(c);
    // The width the list was laid out for: its widest reach.
    double design = 0;
    std::vector<std::pair<Band*, Control*>> others;
    for (Band* b : r.bands()) {
        if (b == r.pageOverlay) continue;
        for (const auto& cp : b->controls()) {
            Control* c = cp.get();
            if (columnControls.count(c)) continue;
            // The place is remembered at the first preparation and restored at each later one, so
            // changes for a narrow page do not add up and a wider page gets the original layout
            // back.
            const QRectF base = m_baseGeometry.try_emplace(c, c->geometry).first->second;
            c->geometry = base;
            design = std::max(design, base.right());
            others.emplace_back(b, c);
        }
    }
    // The title, the filter line, the sums' captions and the footer on a
    // narrower page than the list was laid out for: what starts in the left
    // half keeps its left edge and ends at the page's edge at the latest,
    // what stands in the right half keeps its distance from the right edge.
    const double page = r.pageSize().width() - r.margins.left - r.margins.right;
    // A long filter line wraps within the page, its band growing with it.
    if (Control* szuro = r.control(QStringLiteral("QRLabel_szuro"))) {
        szuro->wordWrap = true;
        szuro->autoStretch = true;
    }
    for (const auto& [b, c] : others) {
        // These bands run across the whole page, the others across one column of a report printed
        // in several columns.
        const bool spansPage = b->kind() == BandKind::Title || b->kind() == BandKind::PageHeader
                               || b->kind() == BandKind::Summary || b->kind() == BandKind::PageFooter;
        const double width = spansPage ? page : r.columnWidth();
        QRectF g = c->geometry;
        // What already fits is not moved, so a page at least as wide as the design changes
        // nothing.
        if (g.right() <= width + 0.01) continue;
        // Going from a design width of 277 to 190, a control from 20 to 200 starts left of the
        // middle (138.5) and is cut to end at 190. One from 240 to 270 moves left by 87, to 153 to
        // 183.
        if (g.left() < design / 2) g.setRight(width);
        else g.moveLeft(g.left() - (design - width));
        if (g.left() < 0) g.moveLeft(0);
        if (g.right() > width) g.setRight(width);
        // A control in the left half may still start beyond the new edge. With a width of 128, one
        // from 130 to 200 would get a width of -2; it goes to the left edge with its own width of
        // 70, or the page's if that is smaller.
        if (g.width() <= 0) g = QRectF(0, g.top(), std::min(c->geometry.width(), width), g.height());
        c->geometry = g;
    }
}

// The layout is saved only after a successful preparation, which has put the current choices into
// it. The dialog is accepted before the preview opens, so the report must outlive the dialog's
// closing.
void TReport_Init_Form::ElonezetExecute()
{
    if (!ReportPrepare()) return;
    if (saveReportFormat) saveReportFormat(ReportNumber);
    Handled_Report->copies = SpinEditPeldany->value();
    accept();
    if (preview) preview(*Handled_Report);
}

// The extension of the chosen name selects the format: "lista.csv" gives ".CSV". A name without a
// known extension writes nothing and saves no layout.
void TReport_Init_Form::ExportExecute()
{
    const QString file = askExportFile ? askExportFile() : QString();
    if (file.isEmpty()) return;
    const int dot = int(file.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot < 0 ? QString() : file.mid(dot).toUpper();
    auto save = [this] {
        if (saveReportFormat) saveReportFormat(ReportNumber);
    };
    if (ext == QLatin1String(".XLS")) {
        save();
        xlsExport(file);
    } else if (ext == QLatin1String(".RTF") || ext == QLatin1String(".PDF")) {
        // RTF and PDF are made from the laid-out pages, so they need the prepared columns; the
        // other formats take values straight from the data source.
        if (!ReportPrepare()) return;
        save();
        const platform::report::Document doc = Handled_Report->layout();
        if (ext == QLatin1String(".RTF")) platform::report::exportRtf(doc, file);
        else platform::report::writePdf(doc, file);
    } else if (ext == QLatin1String(".TXT") || ext == QLatin1String(".CSV")) {
        save();
        csvExport(file);
    }
}

// Writes one semicolon-separated UTF-8 line per record, without a heading line. Ticked columns
// whose detail is not data-bound are left out altogether.
bool TReport_Init_Form::csvExport(const QString& FileName)
{
    // QSaveFile replaces the target only at commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly)) return false;
    platform::report::DataSource* src = Handled_Report ? Handled_Report->dataSource : nullptr;
    if (src) {
        const std::vector<Item> list = items();
        for (src->first(); !src->eof(); src->next()) {
            QStringList fields;
            for (const Item& it : list) {
                Control* d = detailOf(it.header->tag);
                if (!it.checked || !d || d->kind != ControlKind::DataText) continue;
                fields << platform::report::csvField(listFieldText(src->value(d->field)), QLatin1Char(';'));
            }
            out.write(fields.join(QLatin1Char(';')).toUtf8() + "\r\n");
        }
        src->close();
    }
    return out.commit();
}

// Writes the ticked captions in row 0 and the records from row 1 on. Without a report or data
// source the sheet holds just the captions.
bool TReport_Init_Form::xlsExport(const QString& FileName)
{
    platform::report::DataSource* src = Handled_Report ? Handled_Report->dataSource : nullptr;
    const QByteArray path = QFile::encodeName(FileName);
    // The library formats numbers through the C locale, where a decimal comma would spoil the
    // file. The scope must last until workbook_close, which writes the contents out.
    platform::report::CNumericLocaleScope cNumbers;
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const std::vector<Item> list = items();
    lxw_col_t col = 0;
    for (const Item& it : list)
        if (it.checked) worksheet_write_string(ws, 0, col++, it.header->caption.toUtf8().constData(), nullptr);
    lxw_row_t row = 1;
    if (src)
        for (src->first(); !src->eof(); src->next(), ++row) {
            col = 0;
            for (const Item& it : list) {
                if (!it.checked) continue;
                Control* d = detailOf(it.header->tag);
                if (d && d->kind == ControlKind::DataText) {
                    const QVariant v = src->value(d->field);
                    // Numbers are stored as numeric cells so that the spreadsheet can calculate
                    // with them; a null value takes the text branch and does not become a number.
                    if (src->isNumeric(d->field) && v.isValid() && !v.isNull())
                        worksheet_write_number(ws, row, col, platform::report::decimalOf(v).toDouble(), nullptr);
                    else
                        worksheet_write_string(ws, row, col, listFieldText(v).toUtf8().constData(), nullptr);
                } else if (d && d->kind == ControlKind::Label) {
                    worksheet_write_string(ws, row, col, d->caption.toUtf8().constData(), nullptr);
                }
                // Advances even when no cell was written, which keeps later values under their
                // captions.
                ++col;
            }
        }
    worksheet_set_margins(ws, 0.3, 0.3, 0.3, 0.3);
    // Closing is what creates the file and frees the workbook, so its result decides the success
    // of the export.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// Builds tab-separated lines, captions first, from the ticked columns in list order. A column
// without a usable detail control gives an empty value, so each line has as many fields as the
// captions.
QString TReport_Init_Form::clipboardText()
{
    const std::vector<Item> list = items();
    QStringList captions;
    for (const Item& it : list)
        if (it.checked) captions << it.header->caption;
    QString out = captions.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    platform::report::DataSource* src = Handled_Report ? Handled_Report->dataSource : nullptr;
    if (!src) return out;
    for (src->first(); !src->eof(); src->next()) {
        QStringList values;
        for (const Item& it : list) {
            if (!it.checked) continue;
            Control* d = detailOf(it.header->tag);
            QString v;
            if (d && d->kind == ControlKind::DataText) {
                v = listFieldText(src->value(d->field));
                // Text fields are wrapped in quotes below, and a quote inside would end them
                // early. It is replaced with the similar looking double acute accent: 5" becomes
                // "5˝" in the output.
                v.replace(QLatin1Char('"'), QChar(0x02DD));
                if (src->isText(d->field)) v = QLatin1Char('"') + v + QLatin1Char('"');
            } else if (d && d->kind == ControlKind::Label) {
                v = d->caption;
            }
            values << v;
        }
        out += values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return out;
}

void TReport_Init_Form::Export_clipExecute()
{
    QGuiApplication::clipboard()->setText(clipboardText());
}

void TReport_Init_Form::Oszlop_tulajdonsagokExecute()
{
    if (CheckListBox_Fields->count() == 0) return;
    // currentItem() is null while no row is selected, so the first row is selected before it is
    // used.
    if (CheckListBox_Fields->currentRow() < 0) CheckListBox_Fields->setCurrentRow(0);
    auto* header = static_cast<Control*>(CheckListBox_Fields->currentItem()->data(kHeaderRole).value<void*>());
    // The dialog lives on the stack, so showProperties must be finished with it when it returns,
    // as the modal default is.
    TReport_Init_oszlop_tul_Form props(m_formats, this);
    props.setColumn(ReportNumber, header->tag);
    showProperties(props);
}

// During a preparation the first call only raises the abort flag, and ReportPrepare returns false
// at its next check with the dialog still open. In any other state, also on a second call before
// the scan has stopped, it closes the dialog as rejected.
void TReport_Init_Form::KilepesExecute()
{
    if (m_preparing && !m_abort) {
        m_abort = true;
        return;
    }
    reject();
}

} // namespace printing
