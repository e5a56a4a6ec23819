#pragma once

class QWidget;

namespace platform::ui {

// Keeps a window that is about to show in front of the windows shown
// already. A window that stays on top (a master table, a list, the progress
// of a run) is above every ordinary window, the ones it opens included: a
// picker, a sub-window or a box opened from it would open hidden behind it
// while it takes the keys. So a window about to show takes the stay-on-top
// flag while such a window is shown. Call it before the window shows (it
// is hidden then, and the flag changes nothing on screen); whether the flag
// was taken, for `leaveFront` once the window is hidden again.
bool takeFront(QWidget* w);
// The flag `takeFront` gave, given back (the window hidden).
void leaveFront(QWidget* w);

// Whether a visible window of the program other than `w` stays on top and
// lies over it: where `w` would stand behind it on screen.
QWidget* coveringWindow(const QWidget* w);

} // namespace platform::ui
