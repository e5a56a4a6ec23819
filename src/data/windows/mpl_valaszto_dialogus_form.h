#pragma once

// "MPL postai címke létrehozása": the postal label dialog. The data module
// fills its fields from the document, the user corrects them, chooses the
// delivery mode and, for a post office or a PostaPont, the place in the
// typed town, and confirms with "OK".

#include <functional>

#include <QtWidgets/QDialog>

#include "data/dm_fwd.h"
#include "data/label_records.h"
#include "data/mpl_helyek.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class TNumEdit;
class QPushButton;

class Tmpl_valaszto_dialogusForm : public QDialog {
    Q_OBJECT
public:
    // The places offered for a town: post offices shown and chosen by
    // name (postanev), post points shown with their address and chosen by
    // name (pontnev).
    using PlaceLookup = std::function<mpl::Helyek(const QString& telepules)>;

    explicit Tmpl_valaszto_dialogusForm(PlaceLookup postak, PlaceLookup postapontok, QWidget* parent = nullptr);

    void setValues(const Tmpl_valaszto_dialogusValues& values);
    // The fields as the user left them; a number that cannot be read keeps
    // its shown value.
    Tmpl_valaszto_dialogusValues values() const;

    // Shows the dialog modally with the post offices and pick-up points of
    // `dm`'s database; true when confirmed (values then read back).
    static bool Ask(Tmpl_valaszto_dialogusValues& values, TDM& dm, QWidget* parent = nullptr);

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_Iranyitoszam = nullptr;
    QLineEdit* Edit_Telepules = nullptr;
    TNumEdit* NumEdit_Tomeg = nullptr;
    TNumEdit* NumEdit_Erteknyilvanitas = nullptr;
    TNumEdit* NumEdit_Arufizetes = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QLineEdit* Edit_Ugyfeladat1 = nullptr;
    QLineEdit* Edit_Ugyfeladat2 = nullptr;
    QLineEdit* Edit_Email = nullptr;
    QLineEdit* Edit_Telefon = nullptr;
    QLineEdit* Edit_Cimzett_kozterulet_nev = nullptr;
    QLineEdit* Edit_Cimzett_kozterulet_jelleg = nullptr;
    QLineEdit* Edit_kozterulet_hsz = nullptr;
    QLineEdit* Edit_szolgaltatasok = nullptr;
    QRadioButton* RadioButton_haznal = nullptr;
    QRadioButton* RadioButton_postanmarado = nullptr;
    QRadioButton* RadioButton_postapont = nullptr;
    QComboBox* RxLookupEdit_postanev = nullptr;
    QComboBox* RxLookupEdit_postapont = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void refreshPlaces();

    PlaceLookup m_postak;
    PlaceLookup m_postapontok;
    Tmpl_valaszto_dialogusValues m_values;
};
