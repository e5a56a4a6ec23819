/*
 * Shows the list of document languages with its edit fields and, below it, a two-column grid of
 * fixed texts for the selected language. Whenever the dataset's current row or row set changes,
 * AlsoRacsBeallitas reloads the lower grid and remembers the language's key code in m_keyCode. An
 * edit in the translation column goes through itemChanged to storeTranslation, which saves that
 * one text at once. m_filling separates the form's own filling of the grid from the user's edits.
 */
#include "settings/admin/languages/window/bizonylat_nyelv_form.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "data/dm_fwd.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"
#include "settings/admin/languages/bizonylat_nyelv.h"

using platform::db::Dataset;

namespace {

// The whole string, number and name together, is both the caption and the stored value of carset.
// Rewording an entry would make it differ from what existing rows hold.
const char* const kCharsets[] = {
    "0 - ANSI_CHARSET",        "1 - DEFAULT_CHARSET",    "128 - SHIFTJIS_CHARSET", "129 - HANGEUL_CHARSET",
    "130 - JOHAB_CHARSET",     "134 - GB2312_CHARSET",   "136 - CHINESEBIG5_CHARSET", "161 - GREEK_CHARSET",
    "162 - TURKISH_CHARSET",   "163 - VIETNAMESE_CHARSET", "177 - HEBREW_CHARSET", "178 - ARABIC_CHARSET",
    "186 - BALTIC_CHARSET",    "2 - SYMBOL_CHARSET",     "204 - RUSSIAN_CHARSET",  "222 - THAI_CHARSET",
    "238 - EASTEUROPE_CHARSET", "255 - OEM_CHARSET",     "77 - MAC_CHARSET",
};

} // namespace

TBizonylat_nyelvForm::TBizonylat_nyelvForm(TDM& dm, QWidget* parent)
    : master::MasterForm(dm, settings::langKeyProfile(), settings::langKeyHooks(), parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Bizonylat_nyelvForm"));
    setWindowTitle(QStringLiteral("Bizonylat nyelv"));
    Dataset& q = editor().query();
    FirstField = new QLineEdit(this);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    platform::ui::bindLineEdit(FirstField, &q, QStringLiteral("key_name"));
    addEditRow(QStringLiteral("Név:"), FirstField, QStringLiteral("key_name"));
    const QStringList fonts = QFontDatabase::families();
    QVariantList fontValues;
    // Family names serve as captions and as stored values, so both lists must keep the same order
    // and length.
    for (const QString& f : fonts) fontValues << f;
    FontCombo = new QComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    platform::ui::bindValueCombo(FontCombo, &q, QStringLiteral("font"), fonts, fontValues);
    addEditRow(QStringLiteral("Betűtípus:"), FontCombo, QStringLiteral("font"));
    QStringList charsets;
    QVariantList charsetValues;
    for (const char* c : kCharsets) {
        charsets << QLatin1String(c);
        charsetValues << QString::fromLatin1(c);
    }
    CarsetCombo = new QComboBox(this);
    CarsetCombo->setObjectName(QStringLiteral("CarsetCombo"));
    platform::ui::bindValueCombo(CarsetCombo, &q, QStringLiteral("carset"), charsets, charsetValues);
    addEditRow(QStringLiteral("Karakter set:"), CarsetCombo, QStringLiteral("carset"));
    // The keyboard layouts are Windows's: the stored one is shown only.
    BillentyuzetEdit = new QLineEdit(this);
    BillentyuzetEdit->setObjectName(QStringLiteral("BillentyuzetEdit"));
    BillentyuzetEdit->setReadOnly(true);
    platform::ui::bindLineEdit(BillentyuzetEdit, &q, QStringLiteral("key_code_withname"));
    addEditRow(QStringLiteral("Billentyűzet:"), BillentyuzetEdit, QStringLiteral("key_code_withname"));

    Bizonylat_nyelvGrid = new QTableWidget(this);
    Bizonylat_nyelvGrid->setObjectName(QStringLiteral("Bizonylat_nyelvGrid"));
    Bizonylat_nyelvGrid->setColumnCount(2);
    Bizonylat_nyelvGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Bizonylat_nyelvGrid->verticalHeader()->hide();
    Bizonylat_nyelvGrid->setMinimumHeight(120);
    layout()->addWidget(Bizonylat_nyelvGrid);
    // itemChanged fires for changes made by code as well as by the user. Without the m_filling
    // test, loading the grid would write every translation back to the database.
    connect(Bizonylat_nyelvGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->column() != 1) return;
        const int row = item->row();
        // The row number is captured rather than the item, because a refused save refills the grid
        // and deletes its items.
        platform::ui::runAction([this, row] { storeTranslation(row); });
    });
    // currentChanged covers moving to another language, and rowsReset covers a reloaded list,
    // where the same position may hold a different row.
    connect(&q, &Dataset::currentChanged, this, [this] { AlsoRacsBeallitas(); });
    connect(&q, &Dataset::rowsReset, this, [this] { AlsoRacsBeallitas(); });
}

void TBizonylat_nyelvForm::FormShow()
{
    master::MasterForm::FormShow();
    AlsoRacsBeallitas();
}

void TBizonylat_nyelvForm::AlsoRacsBeallitas()
{
    Dataset& q = editor().query();
    // With a closed or empty query, or one without key_code, the grid is emptied and m_keyCode
    // cleared, which also makes storeTranslation do nothing.
    const bool has = q.isActive() && !q.isEmpty() && q.findField(QStringLiteral("key_code"));
    m_keyCode = has ? q.fieldByName(QStringLiteral("key_code")).asString() : QString();
    const QString name = has ? q.fieldByName(QStringLiteral("key_name")).asString() : QString();
    const QString font = has ? q.fieldByName(QStringLiteral("font")).asString() : QString();
    std::vector<settings::ForditasSor> rows;
    // rows is assigned only after sorok returns, so a failed read leaves it empty and the grid
    // shows no texts of the previously selected language.
    if (has) platform::ui::runAction([&] { rows = settings::BizonylatNyelv(editor().connection()).sorok(m_keyCode); });
    // Must be set before the first item is placed and cleared only after the last one.
    m_filling = true;
    Bizonylat_nyelvGrid->clearContents();
    Bizonylat_nyelvGrid->setRowCount(int(rows.size()));
    Bizonylat_nyelvGrid->setHorizontalHeaderLabels({QStringLiteral("Magyar"), name});
    QFont translated = Bizonylat_nyelvGrid->font();
    // Translations are drawn in the language's own font; when none is stored, they keep the grid's
    // font.
    if (!font.isEmpty()) translated.setFamily(font);
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* hu = new QTableWidgetItem(rows[size_t(i)].magyar);
        hu->setFlags(hu->flags() & ~Qt::ItemIsEditable);
        // The text's kod travels on the Hungarian item, where storeTranslation reads it back. The
        // user cannot edit that cell.
        hu->setData(Qt::UserRole, rows[size_t(i)].kod);
        Bizonylat_nyelvGrid->setItem(i, 0, hu);
        auto* tr = new QTableWidgetItem(rows[size_t(i)].forditas);
        tr->setFont(translated);
        Bizonylat_nyelvGrid->setItem(i, 1, tr);
    }
    m_filling = false;
}

// Saves one row's translation under the current key code. The right and the column are checked in
// ment, which throws when it refuses.
void TBizonylat_nyelvForm::storeTranslation(int row)
{
    QTableWidgetItem* hu = Bizonylat_nyelvGrid->item(row, 0);
    QTableWidgetItem* tr = Bizonylat_nyelvGrid->item(row, 1);
    if (!hu || !tr || m_keyCode.isEmpty()) return;
    try {
        settings::BizonylatNyelv(editor().connection())
            .ment(IniFunct::MainTable.UserId, m_keyCode, hu->data(Qt::UserRole).toInt(), tr->text());
    } catch (...) {
        // A refused text shows what is stored.
        AlsoRacsBeallitas();
        // The refill above has replaced the grid's items, so hu and tr must not be used from here
        // on. Throwing again lets runAction in the itemChanged handler deal with the error.
        throw;
    }
}
