#pragma once

// The "fajta szűrő:" block of the item filter windows: the check box, six
// read-only edits for the names of the six category codes (F2 in them goes to
// `keyFilter`) and the button opening the category picker.

#include <array>

class QCheckBox;
class QLineEdit;
class QObject;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace items {

struct FajtaSzuroPanel {
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QToolButton* Button_fajta = nullptr;
};

FajtaSzuroPanel addFajtaSzuroPanel(QWidget* host, QVBoxLayout* into, QObject* keyFilter);

// The category picker opened on the six codes; the levels it gives back
// replace theirs. Whether it gave any back.
bool fajtaKodValasztas(std::array<int, 6>& kodok);

} // namespace items
